// The address space that threads reserve stays small once the program has bounded it, so that a
// limit on it (`ulimit -v`) leaves the room for the document.
#include "app/address_space.h"
#include "support/address_space_limit.h"

#include <QSemaphore>
#include <QTest>
#include <QThread>

#include <memory>
#include <vector>

class AddressSpaceTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void threadsThatAllocateReserveLittle()
    {
        app::boundReservedAddressSpace();
        constexpr int Threads = 12;
        constexpr int StackBytes = 256 * 1024;
        const long long before = testsupport::addressSpaceInUse();
        QVERIFY(before > 0);
        // All alive at once, each allocating as Qt's pooled threads and the reading thread do.
        QSemaphore allocated;
        QSemaphore release;
        std::vector<std::unique_ptr<QThread>> threads;
        for (int thread = 0; thread < Threads; ++thread) {
            threads.emplace_back(QThread::create([&] {
                const auto block = std::make_unique<char[]>(4096);
                block[0] = 1;
                allocated.release();
                release.acquire();
            }));
            threads.back()->setStackSize(StackBytes);
            threads.back()->start();
        }
        allocated.acquire(Threads);
        const long long grown = testsupport::addressSpaceInUse() - before;
        release.release(Threads);
        for (const auto &thread : threads)
            QVERIFY(thread->wait());
        // One heap of 64 MB shared by them all, besides their small stacks; glibc's default
        // gives each thread a heap of its own, 768 MB here.
        QCOMPARE_LE(grown, (128LL << 20) + Threads * StackBytes);
    }
};

QTEST_MAIN(AddressSpaceTest)
#include "address_space_test.moc"
