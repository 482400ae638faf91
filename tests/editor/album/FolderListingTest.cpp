// Folder listings in the original platform's order, and names found without
// regard to case.
#include <gtest/gtest.h>

#include <QDir>
#include <string>
#include <vector>

#include "TempEnvironment.h"
#include "platform/files/FolderListing.h"

using platform::FolderEntry;

namespace {

std::vector<std::string> Names(const std::vector<FolderEntry>& entries) {
    std::vector<std::string> names;
    for (const FolderEntry& entry : entries) names.push_back(entry.name);
    return names;
}

TEST(FolderListingTest, NamesSortWithoutRegardToCaseThenByBytes) {
    kivo::test::TempEnvironment env;
    // Files made in an order unlike the sorted one.
    for (const char* name : {"b.jpg", "가.jpg", "a.jpg", "_x.jpg", "B.jpg", "10.jpg", "9.jpg", "A.jpg", "Z.bmp", "ab"})
        env.WriteFile(env.Root() + "/" + name, "x");
    QDir().mkpath(QString::fromStdString(env.Root() + "/Trip"));

    const std::vector<FolderEntry> entries = platform::ListFolder(env.Root());
    // '_' (0x5F) sorts after the folded letters (0x41-0x5A); upper case before
    // lower case among names equal but for case; Korean bytes after ASCII.
    const std::vector<std::string> expected = {"10.jpg", "9.jpg", "A.jpg", "a.jpg", "ab",  "B.jpg",
                                               "b.jpg",  "Trip",  "Z.bmp", "_x.jpg", "가.jpg"};
    EXPECT_EQ(Names(entries), expected);
    for (const FolderEntry& entry : entries) EXPECT_EQ(entry.isFolder, entry.name == "Trip") << entry.name;
}

TEST(FolderListingTest, MissingFolderListsNothing) {
    EXPECT_TRUE(platform::ListFolder("/nonexistent-kivo-folder").empty());
}

TEST(FolderListingTest, PartsAreFoundWithoutRegardToCaseAndExactNamesWin) {
    kivo::test::TempEnvironment env;
    const std::string root = env.Root();
    QDir().mkpath(QString::fromStdString(root + "/Cctv/Day"));
    QDir().mkpath(QString::fromStdString(root + "/Both"));
    QDir().mkpath(QString::fromStdString(root + "/BOTH"));
    env.WriteFile(root + "/Cctv/Day/cctv000.jpg", "x");

    struct Case {
        std::string asked, found;
    } const cases[] = {
        {root + "/CCTV", root + "/Cctv"},
        {root + "/CCTV/day/CCTV000.JPG", root + "/Cctv/Day/cctv000.jpg"},
        {root + "/BOTH", root + "/BOTH"},            // exact spelling wins
        {root + "/both", root + "/BOTH"},            // else the first in sorted order
        {root + "/Missing/x", root + "/Missing/x"},  // nothing matches: kept as asked
    };
    for (const Case& c : cases) EXPECT_EQ(platform::ResolvePathNoCase(c.asked), c.found) << c.asked;
}

}  // namespace
