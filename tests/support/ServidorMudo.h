#pragma once
#include <QString>

#include <arpa/inet.h>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

// A server that takes connections and never answers: it listens on a free
// port of 127.0.0.1 and never reads nor writes (the system completes the
// connections on its own). After `limite` it closes its socket, which
// resets the waiting connections, so a client without a timeout of its own
// fails then instead of hanging the test.
class ServidorMudo {
public:
    explicit ServidorMudo(std::chrono::seconds limite)
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || ::listen(fd_, 16) != 0
            || ::getsockname(fd_, reinterpret_cast<sockaddr *>(&a), &n) != 0)
            return;
        porta_ = ntohs(a.sin_port);
        vigia_ = std::thread([this, limite] {
            std::unique_lock<std::mutex> l(m_);
            if (!cv_.wait_for(l, limite, [this] { return fim_; }))
                fecha();
        });
    }
    ~ServidorMudo()
    {
        {
            std::lock_guard<std::mutex> l(m_);
            fim_ = true;
        }
        cv_.notify_all();
        if (vigia_.joinable())
            vigia_.join();
        fecha();
    }
    ServidorMudo(const ServidorMudo &) = delete;
    ServidorMudo &operator=(const ServidorMudo &) = delete;

    // 0 when the socket could not be set up.
    int porta() const { return porta_; }
    // The host as a connection string names it: "127.0.0.1/<port>".
    QString host() const { return QStringLiteral("127.0.0.1/") + QString::number(porta_); }

private:
    void fecha()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

    int fd_ = -1;
    int porta_ = 0;
    std::mutex m_;
    std::condition_variable cv_;
    bool fim_ = false;
    std::thread vigia_;
};
