#include <CBufList.h>
#include <QFrameBufManager.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <thread>
#include <vector>

// Counts the allocations of the calling thread, to show that a running
// queue allocates nothing.
namespace {
thread_local long t_allocations = 0;
}

void* operator new(std::size_t size)
{
    ++t_allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size)
{
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    ++t_allocations;
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return operator new(size, std::nothrow);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

std::vector<unsigned char> Frame(unsigned char value, unsigned length)
{
    return std::vector<unsigned char>(length, value);
}

unsigned char Take(QFrameBufManager& queue, unsigned length = 64)
{
    std::vector<unsigned char> out(length, 0xEE);
    if (!queue.GetOneFrame(out.data(), length))
        return 0;
    return out[0];
}

TEST(FrameBufManager, FullQueueDropsTheOldestAndReportsFillLevel)
{
    std::unique_ptr<QFrameBufManager> queue(QFrameBufManager::newInstance(3, 16));
    ASSERT_TRUE(queue);
    for (unsigned char i = 1; i <= 5; ++i) {
        auto f = Frame(i, 16);
        queue->AddOneFrameToList(f.data(), 16);
    }
    _FRAME_BUF_INFO_ info;
    queue->GetBufferUsedInfo(info);
    EXPECT_EQ(100u, info.nUsedPercent);
    EXPECT_EQ(2u, info.nDroppedCount);
    EXPECT_EQ(0u, info.nTakenCount);
    EXPECT_EQ(3, Take(*queue));
    EXPECT_EQ(4, Take(*queue));
    EXPECT_EQ(5, Take(*queue));
    EXPECT_EQ(0, Take(*queue)); // empty
    queue->GetBufferUsedInfo(info);
    EXPECT_EQ(0u, info.nUsedPercent);
    EXPECT_EQ(3u, info.nTakenCount);
}

TEST(FrameBufManager, FillLevelIsTruncatedPercentOfCapacity)
{
    struct Case {
        unsigned queued;
        unsigned percent;
    };
    for (const Case& c : { Case { 0, 0 }, Case { 1, 33 }, Case { 2, 66 }, Case { 3, 100 } }) {
        std::unique_ptr<QFrameBufManager> queue(QFrameBufManager::newInstance(3, 8));
        for (unsigned i = 0; i < c.queued; ++i) {
            auto f = Frame(1, 8);
            queue->AddOneFrameToList(f.data(), 8);
        }
        _FRAME_BUF_INFO_ info;
        queue->GetBufferUsedInfo(info);
        EXPECT_EQ(c.percent, info.nUsedPercent) << c.queued << " of 3";
    }
}

TEST(FrameBufManager, InfoIsLeftAloneWithoutQueue)
{
    QFrameBufManager empty;
    _FRAME_BUF_INFO_ info;
    info.nUsedPercent = 7;
    info.nTakenCount = 8;
    empty.GetBufferUsedInfo(info);
    EXPECT_EQ(7u, info.nUsedPercent);
    EXPECT_EQ(8u, info.nTakenCount);
    EXPECT_FALSE(empty.GetOneFrame(nullptr, 0));
    auto f = Frame(1, 4);
    empty.AddOneFrameToList(f.data(), 4); // no crash, nothing queued
}

TEST(FrameBufManager, ShortDestinationDropsThatRecordOnly)
{
    std::unique_ptr<QFrameBufManager> queue(QFrameBufManager::newInstance(3, 32));
    auto big = Frame(1, 32);
    auto small = Frame(2, 8);
    queue->AddOneFrameToList(big.data(), 32);
    queue->AddOneFrameToList(small.data(), 8);
    std::vector<unsigned char> out(16);
    EXPECT_FALSE(queue->GetOneFrame(out.data(), 16)); // 32 bytes do not fit: dropped
    EXPECT_TRUE(queue->GetOneFrame(out.data(), 16));
    EXPECT_EQ(2, out[0]);
    EXPECT_FALSE(queue->GetOneFrame(out.data(), 16));
}

TEST(FrameBufManager, ShortRecordLeavesTheRestOfTheDestinationZero)
{
    std::unique_ptr<QFrameBufManager> queue(QFrameBufManager::newInstance(2, 16));
    auto f = Frame(9, 10);
    queue->AddOneFrameToList(f.data(), 10);
    std::vector<unsigned char> out(16, 0xAA);
    ASSERT_TRUE(queue->GetOneFrame(out.data(), 16));
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(9, out[i]);
    for (int i = 10; i < 16; ++i)
        EXPECT_EQ(0, out[i]) << i;
}

TEST(FrameBufManager, RunningQueueAllocatesNothing)
{
    std::unique_ptr<QFrameBufManager> queue(QFrameBufManager::newInstance(3, 1024));
    auto f = Frame(3, 1024);
    std::vector<unsigned char> out(1024);
    const long before = t_allocations;
    for (int i = 0; i < 200; ++i) {
        queue->AddOneFrameToList(f.data(), 1024);
        if (i % 3 == 0)
            queue->GetOneFrame(out.data(), 1024); // the queue overflows and drops
    }
    queue->ClearFrameBufList();
    EXPECT_EQ(before, t_allocations);
}

TEST(FrameBufManager, RemoveAllGivesBackEnlargedRecordsAndResetsCounters)
{
    std::unique_ptr<QFrameBufManager> queue(QFrameBufManager::newInstance(2, 8));
    auto big = Frame(5, 64);
    for (int i = 0; i < 3; ++i)
        queue->AddOneFrameToList(big.data(), 64); // enlarges both records
    std::vector<unsigned char> out(64);
    queue->GetOneFrame(out.data(), 64);
    long before = t_allocations;
    queue->AddOneFrameToList(big.data(), 64);
    EXPECT_EQ(before, t_allocations) << "enlarged records are reused";

    queue->RemoveAllFrameBuf();
    _FRAME_BUF_INFO_ info;
    queue->GetBufferUsedInfo(info);
    EXPECT_EQ(0u, info.nUsedPercent);
    EXPECT_EQ(0u, info.nTakenCount);
    EXPECT_EQ(0u, info.nDroppedCount);
    auto fits = Frame(6, 8);
    before = t_allocations;
    queue->AddOneFrameToList(fits.data(), 8);
    EXPECT_EQ(before, t_allocations);
    queue->AddOneFrameToList(big.data(), 64);
    EXPECT_EQ(before + 1, t_allocations) << "records are back at the size given at creation";
}

TEST(FrameBufManager, ABorrowedRecordIsReadInPlaceAndKeepsTheQueuesPlaces)
{
    // Three places and one record for the borrowing consumer.
    std::unique_ptr<QFrameBufManager> queue(QFrameBufManager::newInstance(3, 16, 1));
    ASSERT_TRUE(queue);
    for (unsigned char i = 1; i <= 3; ++i) {
        auto f = Frame(i, 16);
        queue->AddOneFrameToList(f.data(), 16);
    }
    unsigned generation = 0;
    BUF_NODE* borrowed = queue->TakeOneRecord(generation);
    ASSERT_NE(nullptr, borrowed);
    EXPECT_EQ(1, borrowed->pData[0]);
    EXPECT_EQ(16u, borrowed->nLength);
    // While it is held the queue still holds three frames before it drops.
    auto f4 = Frame(4, 16);
    queue->AddOneFrameToList(f4.data(), 16);
    _FRAME_BUF_INFO_ info;
    queue->GetBufferUsedInfo(info);
    EXPECT_EQ(0u, info.nDroppedCount);
    EXPECT_EQ(1u, info.nTakenCount);
    EXPECT_EQ(100u, info.nUsedPercent);
    auto f5 = Frame(5, 16);
    queue->AddOneFrameToList(f5.data(), 16);
    queue->GetBufferUsedInfo(info);
    EXPECT_EQ(1u, info.nDroppedCount);
    EXPECT_EQ(1, borrowed->pData[0]) << "a borrowed record is never overwritten";
    queue->GiveBackRecord(borrowed, generation);
    // Never more than the capacity is queued, also with every record free.
    auto f6 = Frame(6, 16);
    queue->AddOneFrameToList(f6.data(), 16);
    queue->GetBufferUsedInfo(info);
    EXPECT_EQ(2u, info.nDroppedCount);
    EXPECT_EQ(4, Take(*queue, 16));
    EXPECT_EQ(5, Take(*queue, 16));
    EXPECT_EQ(6, Take(*queue, 16));
    EXPECT_EQ(0, Take(*queue, 16));
}

TEST(FrameBufManager, AnEmptyingWhileAFrameIsCopiedInLeavesTheQueueEmpty)
{
    // A recording stops (and empties the queue) while the frame processing
    // copies a frame in: that frame belongs to the ended recording and must
    // not open the next one.
    std::unique_ptr<QFrameBufManager> queue(QFrameBufManager::newInstance(2, 8, 1));
    queue->AddOneFrameWith(8, [&](unsigned char* record) {
        std::memset(record, 3, 8);
        queue->RemoveAllFrameBuf();
    });
    EXPECT_EQ(0, Take(*queue, 8));
    // A record the consumer held across the emptying does not come back.
    auto f = Frame(7, 8);
    queue->AddOneFrameToList(f.data(), 8);
    unsigned generation = 0;
    BUF_NODE* borrowed = queue->TakeOneRecord(generation);
    ASSERT_NE(nullptr, borrowed);
    queue->RemoveAllFrameBuf();
    queue->GiveBackRecord(borrowed, generation);
    EXPECT_EQ(0, Take(*queue, 8));
    _FRAME_BUF_INFO_ info;
    queue->GetBufferUsedInfo(info);
    EXPECT_EQ(0u, info.nTakenCount);
}

TEST(FrameBufManager, ARecordFilledInPlaceIsQueuedWhole)
{
    std::unique_ptr<QFrameBufManager> queue(QFrameBufManager::newInstance(2, 8));
    const unsigned char head[4] = { 1, 2, 3, 4 };
    const unsigned char tail[4] = { 9, 8, 7, 6 };
    queue->AddOneFrameWith(8, [&](unsigned char* record) {
        std::memcpy(record, head, 4);
        std::memcpy(record + 4, tail, 4);
    });
    std::vector<unsigned char> out(8);
    ASSERT_TRUE(queue->GetOneFrame(out.data(), 8));
    EXPECT_EQ((std::vector<unsigned char> { 1, 2, 3, 4, 9, 8, 7, 6 }), out);
}

TEST(FrameBufManager, EachSideIsWokenByTheOthersMoveNotByItsTimeout)
{
    // The save loop waits for a record and the pull loop for a free place;
    // each must wake when the other side moves, long before its timeout.
    std::unique_ptr<QFrameBufManager> queue(QFrameBufManager::newInstance(2, 8, 1));
    ASSERT_TRUE(queue);
    EXPECT_FALSE(queue->WaitForRecord(20)) << "nothing queued";
    EXPECT_TRUE(queue->WaitForRoom(0));

    auto after = [](int ms, std::function<void()> move) {
        return std::thread([ms, move] {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            move();
        });
    };
    auto f = Frame(5, 8);
    const auto start = std::chrono::steady_clock::now();
    std::thread producer = after(50, [&] { queue->AddOneFrameToList(f.data(), 8); });
    EXPECT_TRUE(queue->WaitForRecord(10000));
    producer.join();
    queue->AddOneFrameToList(f.data(), 8);
    EXPECT_FALSE(queue->WaitForRoom(20)) << "both places taken";

    // The consumer borrows the oldest record: its place is free at once.
    unsigned generation = 0;
    BUF_NODE* borrowed = nullptr;
    std::thread consumer = after(50, [&] { borrowed = queue->TakeOneRecord(generation); });
    EXPECT_TRUE(queue->WaitForRoom(10000));
    consumer.join();
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, std::chrono::seconds(5)) << "woken by the timeout, not by the other side";
    queue->GiveBackRecord(borrowed, generation);
}

TEST(BufList, FifoAndBothEnds)
{
    CBufList list;
    EXPECT_FALSE(list.AddTail(nullptr));
    EXPECT_EQ(nullptr, list.RemoveHead());
    EXPECT_EQ(nullptr, list.RemoveTail());
    BUF_NODE* nodes[3];
    for (int i = 0; i < 3; ++i) {
        nodes[i] = new BUF_NODE;
        nodes[i]->nKey = static_cast<unsigned>(i + 1);
        nodes[i]->pData = new unsigned char[4] { static_cast<unsigned char>(i), 0, 0, 0 };
        nodes[i]->nCapacity = nodes[i]->nLength = 4;
    }
    list.AddTail(nodes[1]);
    list.AddTail(nodes[2]);
    list.AddHead(nodes[0]);
    EXPECT_EQ(3, list.GetCount());
    EXPECT_EQ(nodes[0], list.Head());

    unsigned char copy[4] = {};
    BUF_NODE out;
    out.pData = copy;
    out.nCapacity = 4;
    EXPECT_TRUE(list.GetDataNode(1, &out));
    EXPECT_EQ(2u, out.nKey);
    EXPECT_EQ(1, copy[0]);
    out.pData = nullptr;

    BUF_NODE* tail = list.RemoveTail();
    EXPECT_EQ(nodes[2], tail);
    CBufList::FreeNode(tail);
    EXPECT_EQ(nodes[0], list.RemoveHead());
    CBufList::FreeNode(nodes[0]);
    EXPECT_EQ(1, list.GetCount());
    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
}

} // namespace
