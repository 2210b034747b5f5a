#pragma once
#include <csignal>
#include <sys/resource.h>

// Files of this process cannot grow past `bytes` while it lives, as on a
// full disk: a write past the limit fails with EFBIG instead of raising
// SIGXFSZ. The earlier limit and signal action come back on destruction.
class LimiteArquivo {
public:
    explicit LimiteArquivo(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &antes_);
        sinal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit l = antes_;
        l.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &l);
    }
    ~LimiteArquivo()
    {
        setrlimit(RLIMIT_FSIZE, &antes_);
        std::signal(SIGXFSZ, sinal_);
    }
    LimiteArquivo(const LimiteArquivo &) = delete;
    LimiteArquivo &operator=(const LimiteArquivo &) = delete;

private:
    rlimit antes_{};
    void (*sinal_)(int) = nullptr;
};
