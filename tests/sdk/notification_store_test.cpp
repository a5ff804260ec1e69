// The notification stand-in's SQLite file: notifications survive reopening with their texts as
// given, ids are not reused, a file that is not ours is left alone.

#include "sdk/notifications/LocalNotifications.h"
#ifdef BLOCKPARK_HAS_SQLITE
#include "sdk/notifications/SqliteNotificationStore.h"
#endif
#include "support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

using engine::DateTime;
using sdk::Notification;

// The body mixes multi-byte UTF-8 with an apostrophe and double quotes, so a store that re-encodes
// or escapes text shows up when the loaded copy is compared. Tests vary only the title and the
// fire time.
Notification Note(std::string title, DateTime fire) {
    Notification n;
    n.Title = std::move(title);
    n.Text = "🅿←————🚙 it ’s \"quoted\"";
    n.LargeIcon = "icon_0";
    n.FireTime = fire;
    return n;
}

#ifdef BLOCKPARK_HAS_SQLITE
using sdk::SqliteNotificationStore;

TEST(NotificationStore, KeepsNotificationsAcrossReopeningWithTheirTextsVerbatim) {
    engine::test::TempDir dir;
    const std::string path = SqliteNotificationStore::BesideSettings((dir.Path() / "settings.db").string());
    EXPECT_EQ(path, (dir.Path() / "notifications.db").string());
    // Pasted into an SQL string, the quote and parenthesis would end the value early and run the
    // rest as a statement. The title comes back whole only if it is handled purely as data.
    const std::string hostile = "x'); DROP TABLE notifications; --";
    int first = 0;
    {
        // This store is destroyed at the end of the block, so what the next one loads must come
        // from the file and not from the first object's memory.
        SqliteNotificationStore store(path);
        ASSERT_TRUE(store.IsPersistent());
        first = store.Insert("channel_id", Note(hostile, {2026, 3, 12, 12, 0, 0}));
        EXPECT_GT(first, 0);
    }
    SqliteNotificationStore store(path);
    auto loaded = store.Load();
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].Id, first);
    EXPECT_EQ(loaded[0].ChannelId, "channel_id");
    EXPECT_EQ(loaded[0].Content.Title, hostile);
    // Called only for its fixed body text; the empty title and default time play no part.
    EXPECT_EQ(loaded[0].Content.Text, Note("", {}).Text);
    EXPECT_EQ(loaded[0].Content.LargeIcon, "icon_0");
    EXPECT_EQ(loaded[0].Content.FireTime.ToString(), "2026-03-12 12:00:00.000");

    store.DeleteAll();
    EXPECT_TRUE(store.Load().empty());
    // The table is empty here, so an id taken from the highest remaining row would start over and
    // could equal first.
    EXPECT_GT(store.Insert("channel_id", Note("again", {2026, 3, 13, 12, 0, 0})), first);
    // A second store on the same path, opened while the first is still open, sees one row: both
    // the deletion and the new insert have already reached the file.
    EXPECT_EQ(SqliteNotificationStore(path).Load().size(), 1u);
}

TEST(NotificationStore, AFileThatIsNotADatabaseIsLeftAloneAndTheStoreLivesInMemory) {
    engine::test::TempDir dir;
    const std::string path = (dir.Path() / "notifications.db").string();
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // store opens the path.
    std::ofstream(path) << "not a database, and not ours to overwrite";
    SqliteNotificationStore store(path);
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_GT(store.Insert("c", Note("kept", {2026, 3, 12, 12, 0, 0})), 0);
    EXPECT_EQ(store.Load().size(), 1u);
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text, "not a database, and not ours to overwrite");
}

#endif

TEST(NotificationStore, PendingAreThoseStillToComeEarliestFirst) {
    auto store = sdk::MakeMemoryNotificationStore();
    store->Insert("c", Note("late", {2026, 3, 14, 12, 0, 0}));
    store->Insert("c", Note("past", {2026, 3, 9, 12, 0, 0}));
    store->Insert("c", Note("soon", {2026, 3, 12, 12, 0, 0}));
    // Due exactly at the time asked about, which counts as no longer pending: of the four, only
    // the 12th and 14th remain.
    store->Insert("c", Note("now", {2026, 3, 10, 12, 0, 0}));
    auto pending = sdk::PendingIn(*store, {2026, 3, 10, 12, 0, 0});
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0].Content.Title, "soon");
    EXPECT_EQ(pending[1].Content.Title, "late");
    EXPECT_EQ(sdk::LocalTimeText(pending[0].Content.FireTime), "2026-03-12 12:00:00");
}

TEST(LocalNotificationsStandIn, SendingOnAnUnregisteredChannelSchedulesNothing) {
    sdk::LocalNotifications::Reset();
    // Zero means nothing was scheduled; the ids the stores hand out above are greater than zero.
    EXPECT_EQ(sdk::LocalNotifications::SendNotification(Note("x", {2026, 3, 12, 12, 0, 0}), "channel_id"), 0);
    EXPECT_TRUE(sdk::LocalNotifications::Scheduled().empty());
    EXPECT_FALSE(sdk::LocalNotifications::GetLastNotificationIntent());
}

} // namespace
