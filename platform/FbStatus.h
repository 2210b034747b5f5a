#pragma once
// Internal to the data layer: a checked status that is released with its scope.
#include "platform/FbClient.h"

#include <firebird/Interface.h>

namespace plat {
class FbStatus {
public:
    explicit FbStatus(const FbClient &c) : client_(c), w_(c.master()->getStatus()) {}
    ~FbStatus() { w_.dispose(); }
    FbStatus(const FbStatus &) = delete;
    FbStatus &operator=(const FbStatus &) = delete;
    Firebird::CheckStatusWrapper *operator&() { return &w_; }
    Firebird::CheckStatusWrapper *get() { return &w_; }
    void check() { client_.check(&w_); }
    bool failed() const { return w_.getState() & Firebird::IStatus::STATE_ERRORS; }

private:
    const FbClient &client_;
    Firebird::CheckStatusWrapper w_;
};
}
