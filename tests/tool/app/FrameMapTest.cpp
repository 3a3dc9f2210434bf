// The main frame's message map, as a table: paint, About, Configure, Verify,
// Exit in this order, chained to CFrameWnd's map (which handles the close box).
#include "app/UnitToolFrame.h"
#include "res/Resource.h"

#include <framework/MessageMap.h>

#include <gtest/gtest.h>

#include <iterator>
#include <utility>

namespace {

// Reaches the frame's protected handlers to compare them with the map.
struct Handlers : CUnitToolFrame {
    static MessageHandler Paint() { return static_cast<MessageHandler>(&Handlers::OnPaint); }
    static MessageHandler About() { return static_cast<MessageHandler>(&Handlers::OnAbout); }
    static MessageHandler Configure() { return static_cast<MessageHandler>(&Handlers::OnConfigure); }
    static MessageHandler Verify() { return static_cast<MessageHandler>(&Handlers::OnVerify); }
    static MessageHandler Exit() { return static_cast<MessageHandler>(&Handlers::OnExit); }
};

struct Row {
    UINT message;
    UINT id;
    MessageHandler handler;
};

TEST(FrameMessageMap, EntriesInOrder) {
    const Row expected[] = {
        {WM_PAINT, 0, Handlers::Paint()},
        {WM_COMMAND, ID_APP_ABOUT, Handlers::About()},
        {WM_COMMAND, ID_ADMIN_CONFIGURE, Handlers::Configure()},
        {WM_COMMAND, ID_ADMIN_VERIFY, Handlers::Verify()},
        {WM_COMMAND, ID_ADMIN_EXIT, Handlers::Exit()},
    };
    const MessageMap* map = CUnitToolFrame::GetThisMessageMap();
    ASSERT_EQ(map->entries.size(), std::size(expected));
    for (std::size_t k = 0; k < std::size(expected); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(map->entries[k].message, expected[k].message);
        EXPECT_EQ(map->entries[k].code, 0u);
        EXPECT_EQ(map->entries[k].id, expected[k].id);
        EXPECT_TRUE(map->entries[k].handler == expected[k].handler);
    }
}

TEST(FrameMessageMap, ChainedToTheFramesMap) {
    const MessageMap* map = CUnitToolFrame::GetThisMessageMap();
    EXPECT_EQ(map->base, CFrameWnd::GetThisMessageMap());
    // The close box reaches CFrameWnd's handling through the chain; the
    // tool's own map has no entry for it.
    EXPECT_NE(FindMessageEntry(map, WM_CLOSE, 0, 0), nullptr);
    for (const MessageMapEntry& entry : map->entries) EXPECT_NE(entry.message, WM_CLOSE);
    EXPECT_EQ(FindMessageEntry(map, WM_COMMAND, 0, 1002), nullptr);
}

TEST(FrameMessageMap, LookUpFindsEachCommandsHandler) {
    const MessageMap* map = CUnitToolFrame::GetThisMessageMap();
    const std::pair<UINT, MessageHandler> commands[] = {
        {ID_APP_ABOUT, Handlers::About()},
        {ID_ADMIN_CONFIGURE, Handlers::Configure()},
        {ID_ADMIN_VERIFY, Handlers::Verify()},
        {ID_ADMIN_EXIT, Handlers::Exit()},
    };
    for (const auto& [id, handler] : commands) {
        const MessageMapEntry* entry = FindMessageEntry(map, WM_COMMAND, 0, id);
        ASSERT_NE(entry, nullptr) << id;
        EXPECT_TRUE(entry->handler == handler) << id;
    }
    const MessageMapEntry* paint = FindMessageEntry(map, WM_PAINT, 0, 0);
    ASSERT_NE(paint, nullptr);
    EXPECT_TRUE(paint->handler == Handlers::Paint());
}

}  // namespace
