#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <atomic>
#include <thread>

namespace KorrinTest {

// The writing end of a fifo, opened and closed again each time something
// opens the fifo to read, until destroyed: a reader whose guard breaks reads
// an empty file and the test fails, rather than waiting for ever for a
// writer. No time is waited on either side.
class FifoWriter
{
public:
    explicit FifoWriter(const QString &path);
    ~FifoWriter();
    FifoWriter(const FifoWriter &) = delete;
    FifoWriter &operator=(const FifoWriter &) = delete;

private:
    void run();

    QByteArray m_path;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace KorrinTest
