// search_allocation_test.cpp: scoring a position searches without touching the heap. This
// binary counts every allocation made through operator new.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "opponent/opponent.hpp"
#include "rules/notation.hpp"

namespace {
// Counted per thread, so an allocation made by another thread cannot disturb the difference taken
// around the search.
thread_local long g_allocations = 0;
}  // namespace

void* operator new(std::size_t size) {
    ++g_allocations;
    // malloc(0) may return null, which would be mistaken for failure here, so an empty request
    // asks for one byte.
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace alq {
namespace {

template <class V>
void expect_no_allocation(const std::string& text) {
    std::string error;
    auto position = Position<V>::parse(text, error);
    ASSERT_TRUE(position) << error;
    ComputerOpponent<V> board;
    position->install(board);
    board.set_difficulty(3);
    board.AI = 1;
    board.MINALPHA = -5000;
    // Read only after parsing and set-up, which may allocate; just the difference across the
    // search counts.
    const long before = g_allocations;
    board.get_score_of_move(1, -5000, 3);
    EXPECT_EQ(g_allocations - before, 0) << text;
    // Keeps the zero above from passing on a search that ended after a few nodes.
    EXPECT_GT(board.search_nodes, 1000) << "a busy position, searched four plies deep";
}

TEST(SearchAllocation, ScoringAPositionAllocatesNothing) {
    expect_no_allocation<Game12>("WBWBB/B.B.B/...W./WB.WB/.WW.W b");
    expect_no_allocation<Game15>("-BBB-/.BWB./BWBB./BW..B/W.B.W/WWWWW/-.W.- b");
}

}  // namespace
}  // namespace alq
