#include <VeskByteBuffer.h>

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace {

bool allZero(const unsigned char* data, unsigned from, unsigned to)
{
    for (unsigned i = from; i < to; ++i) {
        if (data[i] != 0)
            return false;
    }
    return true;
}

void fill(VeskByteBuffer& buffer, unsigned char value)
{
    std::memset(buffer.data(), value, buffer.size());
}

TEST(ByteBuffer, StartsEmptyAndEvenAnEmptyRequestGivesBytes)
{
    VeskByteBuffer buffer;
    EXPECT_TRUE(buffer.empty());
    EXPECT_EQ(0u, buffer.size());
    ASSERT_TRUE(buffer.Reserve(0));
    EXPECT_FALSE(buffer.empty());
    ASSERT_NE(nullptr, buffer.data());
    EXPECT_EQ(1u, buffer.size());
}

TEST(ByteBuffer, GrowsOnlyWhenAskedForMoreAndNeverShrinks)
{
    struct Case {
        const char* name;
        unsigned request;
        VeskByteBuffer::Growth growth;
        bool moves; // a new allocation
        bool keepsPattern; // the first 16 bytes still hold the pattern
    };
    const Case cases[] = {
        { "smaller", 8, VeskByteBuffer::Fresh, false, true },
        { "same", 16, VeskByteBuffer::Fresh, false, true },
        { "larger, fresh", 32, VeskByteBuffer::Fresh, true, false },
        { "larger, kept", 32, VeskByteBuffer::KeepContents, true, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VeskByteBuffer buffer;
        ASSERT_TRUE(buffer.Reserve(16));
        EXPECT_TRUE(allZero(buffer.data(), 0, 16)) << "a new buffer starts zeroed";
        fill(buffer, 0xA5);
        const unsigned char* before = buffer.data();
        ASSERT_TRUE(buffer.Reserve(c.request, c.growth));
        EXPECT_EQ(c.moves, buffer.data() != before);
        EXPECT_EQ(c.moves ? c.request : 16u, buffer.size());
        if (c.keepsPattern) {
            for (unsigned i = 0; i < 16; ++i)
                ASSERT_EQ(0xA5, buffer.data()[i]) << i;
        } else {
            EXPECT_TRUE(allZero(buffer.data(), 0, 16));
        }
        EXPECT_TRUE(allZero(buffer.data(), 16, buffer.size())) << "grown bytes are zeroed";
    }
}

TEST(ByteBuffer, ARequestBeyondThirtyTwoBitsFailsAndKeepsTheBuffer)
{
    VeskByteBuffer buffer;
    ASSERT_TRUE(buffer.Reserve(64));
    fill(buffer, 0x11);
    const unsigned char* before = buffer.data();
    EXPECT_FALSE(buffer.Reserve(std::numeric_limits<unsigned>::max() + 1ull));
    EXPECT_EQ(before, buffer.data());
    EXPECT_EQ(64u, buffer.size());
    EXPECT_EQ(0x11, buffer.data()[63]);
}

TEST(ByteBuffer, FreeGivesTheMemoryBack)
{
    VeskByteBuffer buffer;
    ASSERT_TRUE(buffer.Reserve(128));
    buffer.Free();
    EXPECT_TRUE(buffer.empty());
    EXPECT_EQ(nullptr, buffer.data());
    EXPECT_EQ(0u, buffer.size());
    ASSERT_TRUE(buffer.Reserve(4));
    EXPECT_EQ(4u, buffer.size());
}

} // namespace
