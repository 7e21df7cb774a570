// A new board is made while the player waits: the repair works in program-wide
// scratch storage and allocates nothing, however many passes it takes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "boards.h"
#include "progress_recorder.h"
#include "puzzle/repair.h"

namespace {
bool counting = false;
int allocations = 0;
}  // namespace

void* operator new(std::size_t size) {
    if (counting) allocations++;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

TEST(RepairAllocation, NoneDuringTheSearch) {
    struct SizeCase {
        int width, height, percent;
    };
    // The counter must see an allocation when there is one. Through a volatile
    // pointer, so that an optimising build cannot leave the allocation out.
    counting = true;
    int* volatile probe = new int(1);
    delete probe;
    counting = false;
    ASSERT_EQ(allocations, 1);

    const SizeCase cases[] = {{6, 6, 75}, {10, 10, 64}, {15, 12, 50}, {70, 20, 40}};
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        static Board board;
        srand(c.width);
        for (int x = 0; x < 100; x++)
            for (int y = 0; y < 100; y++) board[x][y] = rand() % 100 < c.percent;
        setrepairprogress(nullptr);
        allocations = 0;
        counting = true;
        fixambiguities(c.width, c.height, board);
        counting = false;
        EXPECT_EQ(allocations, 0);
    }
}

}  // namespace
