/*
 * Runs a password keeper on top of an in-memory secret store. What is remembered with the save
 * flag on comes back from recall, and remembering with the flag off empties the store. The last
 * test follows a password out of an old settings file, through recall, and into the store.
 */
#include "receiver/PasswordKeeper.h"
#include "TempDir.h"
#include "base/Settings.h"
#include "receiver/ConnectionSettings.h"
#include "receiver/MemorySecretStore.h"

#include <gtest/gtest.h>

using namespace velmora;

TEST(PasswordKeeper, KeepsThePasswordInTheStoreOnlyWhileSavePassIsOn) {
    MemorySecretStore store;
    PasswordKeeper keeper(store);
    EXPECT_EQ(keeper.recall(""), "");

    EXPECT_TRUE(keeper.remember(true, "s3cret"));
    EXPECT_EQ(keeper.recall(""), "s3cret");
    EXPECT_TRUE(keeper.remember(true, "n3w"));
    EXPECT_EQ(keeper.recall(""), "n3w");

    EXPECT_TRUE(keeper.remember(false, "n3w"));
    EXPECT_EQ(keeper.recall(""), "");
    // Asking the store itself shows that the entry is really gone, not just left out by recall.
    EXPECT_EQ(store.size(), 0u);
}

TEST(PasswordKeeper, WithoutAStoreSavingFailsAndNothingIsRemembered) {
    MemorySecretStore store;
    store.setAvailable(false);
    PasswordKeeper keeper(store);
    EXPECT_FALSE(keeper.remember(true, "s3cret"));
    EXPECT_TRUE(keeper.remember(false, "s3cret")); // forgetting needs no store
    EXPECT_EQ(keeper.recall(""), "");
}

TEST(PasswordKeeper, APasswordFromAnOlderSettingsFileMovesToTheStore) {
    TempDir dir;
    const std::string ini =
        dir.write("Velmora.ini", "[Connection]\nUser=root\nPass=old-secret\nSavePass=1\n");
    Settings settings(ini);
    MemorySecretStore store;
    PasswordKeeper keeper(store);

    ConnectionSettings connection = ConnectionSettings::read(settings);
    // The store is still empty here, so recall hands back the password from the file that it was
    // given.
    connection.pass = keeper.recall(connection.pass);
    EXPECT_EQ(connection.pass, "old-secret");

    // The end of a transfer: the file is written, the password goes to the store.
    writeConnection(settings, connection);
    ASSERT_TRUE(keeper.remember(connection.savePass, connection.pass));
    EXPECT_EQ(readFile(ini).find("old-secret"), std::string::npos);

    // The next start finds it in the store.
    const ConnectionSettings next = ConnectionSettings::read(settings);
    // The file now yields no password, so the recall below can only get it from the store.
    EXPECT_EQ(next.pass, "");
    EXPECT_EQ(keeper.recall(next.pass), "old-secret");
}
