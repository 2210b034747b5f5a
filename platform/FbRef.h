#pragma once
// Internal to the data layer: owns one reference to a Firebird interface
// and lets it go (release) when the holder goes out of scope, on every path.
// A call that ends the interface itself when it succeeds (close, free,
// commit, rollback, detach) is followed by `ended(st)`: after a success
// there is nothing left to let go, after a failure the reference still is.
#include "platform/FbStatus.h"

#include <utility>

namespace plat {
template <typename T> class FbRef {
public:
    FbRef() = default;
    explicit FbRef(T *p) : p_(p) {}
    ~FbRef() { reset(); }
    FbRef(const FbRef &) = delete;
    FbRef &operator=(const FbRef &) = delete;
    FbRef(FbRef &&o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    FbRef &operator=(FbRef &&o) noexcept
    {
        if (this != &o)
            reset(std::exchange(o.p_, nullptr));
        return *this;
    }

    T *get() const { return p_; }
    T *operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

    void reset(T *p = nullptr)
    {
        if (p_)
            p_->release();
        p_ = p;
    }
    void ended(const FbStatus &st)
    {
        if (!st.failed())
            p_ = nullptr;
    }

private:
    T *p_ = nullptr;
};
}
