// The "registry": keys are sections of $XDG_CONFIG_HOME/kivo/registry.ini.
#include <gtest/gtest.h>

#include <cstring>

#include "TempEnvironment.h"
#include "platform/profile/RegKey.h"
#include "platform/profile/Registry.h"

using namespace platform;
using kivo::test::TempEnvironment;

namespace {

constexpr const char* kKivoKey = "SoftWare\\Velmora_Com\\Kivo\\MainPath";

class RegistryTest : public ::testing::Test {
protected:
    std::string RegistryText() const { return TempEnvironment::ReadFile(env.ConfigHome() + "/kivo/registry.ini"); }
    void WriteRegistry(const std::string& text) const { env.WriteFile(env.ConfigHome() + "/kivo/registry.ini", text); }

    // The string value, or the error code as text.
    static std::string Query(HKEY key, const char* name) {
        char buffer[256] = {};
        DWORD size = sizeof buffer;
        const LONG result = RegQueryValueEx(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size);
        return result == ERROR_SUCCESS ? std::string(buffer) : "error " + std::to_string(result);
    }

    TempEnvironment env;
};

TEST_F(RegistryTest, WriteRegistryStringRecordsOneSectionPerKey) {
    EXPECT_EQ(GetRegistryPath(), env.ConfigHome() + "/kivo/registry.ini");
    EXPECT_TRUE(WriteRegistryString(kKivoKey, "MainPath", "/opt/kivo"));
    EXPECT_EQ(RegistryText(), "[HKEY_CURRENT_USER\\SoftWare\\Velmora_Com\\Kivo\\MainPath]\nMainPath=\"/opt/kivo\"\n");
    EXPECT_TRUE(WriteRegistryString(kKivoKey, "MainPath", "/srv/kivo"));
    EXPECT_EQ(RegistryText(), "[HKEY_CURRENT_USER\\SoftWare\\Velmora_Com\\Kivo\\MainPath]\nMainPath=\"/srv/kivo\"\n");
    EXPECT_FALSE(WriteRegistryString(kKivoKey, "Other", "two\nlines"));
    EXPECT_FALSE(WriteRegistryString("Bad\\Na]me", "MainPath", "/x"));
    EXPECT_EQ(RegistryText(), "[HKEY_CURRENT_USER\\SoftWare\\Velmora_Com\\Kivo\\MainPath]\nMainPath=\"/srv/kivo\"\n");
}

TEST_F(RegistryTest, OpensOnlyExistingKeysWithoutRegardToCase) {
    WriteRegistry("[HKEY_CURRENT_USER\\SoftWare\\Velmora_Com\\Kivo\\MainPath]\nMainPath = /opt/kivo \n");
    const struct {
        HKEY root;
        const char* subKey;
        LONG expected;
    } cases[] = {
        {HKEY_CURRENT_USER, kKivoKey, ERROR_SUCCESS},
        {HKEY_CURRENT_USER, "software\\VELMORA_COM\\kivo\\mainpath", ERROR_SUCCESS},
        {HKEY_CURRENT_USER, "SoftWare\\Velmora_Com\\Kivo\\MainPath\\", ERROR_SUCCESS},
        {HKEY_CURRENT_USER, "SoftWare\\Velmora_Com", ERROR_SUCCESS},  // parents exist with their children
        {HKEY_CURRENT_USER, "", ERROR_SUCCESS},
        {HKEY_CURRENT_USER, "SoftWare\\Velmora", ERROR_FILE_NOT_FOUND},  // a prefix of a name is no parent
        {HKEY_CURRENT_USER, "SoftWare\\Velmora_Com\\Kivo\\MainPath\\Deeper", ERROR_FILE_NOT_FOUND},
        {HKEY_LOCAL_MACHINE, kKivoKey, ERROR_FILE_NOT_FOUND},
        {HKEY_CURRENT_USER, "Bad\\Na]me", ERROR_INVALID_PARAMETER},
        {HKEY{12345}, kKivoKey, ERROR_INVALID_HANDLE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.subKey);
        RegKey key;
        EXPECT_EQ(RegOpenKeyEx(c.root, c.subKey, 0, KEY_ALL_ACCESS, key.Put()), c.expected);
        EXPECT_EQ(static_cast<bool>(key), c.expected == ERROR_SUCCESS);
    }
    RegKey key;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "software\\velmora_com\\kivo\\mainpath", 0, KEY_READ, key.Put()),
              ERROR_SUCCESS);
    EXPECT_EQ(Query(key.Get(), "MAINPATH"), "/opt/kivo") << "hand-written value without quotes reads trimmed";
}

TEST_F(RegistryTest, OpensRelativeToAnOpenKey) {
    ASSERT_TRUE(WriteRegistryString(kKivoKey, "MainPath", "/opt/kivo"));
    RegKey parent;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "SoftWare\\Velmora_Com", 0, KEY_READ, parent.Put()), ERROR_SUCCESS);
    RegKey child;
    ASSERT_EQ(RegOpenKeyEx(parent.Get(), "Kivo\\MainPath", 0, KEY_READ, child.Put()), ERROR_SUCCESS);
    EXPECT_EQ(Query(child.Get(), "MainPath"), "/opt/kivo");
}

TEST_F(RegistryTest, QueryFollowsTheWindowsBufferRules) {
    ASSERT_TRUE(WriteRegistryString(kKivoKey, "MainPath", "  /opt/\"kivo\"  "));
    RegKey key;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, kKivoKey, 0, KEY_ALL_ACCESS, key.Put()), ERROR_SUCCESS);
    const std::string value = "  /opt/\"kivo\"  ";
    const DWORD needed = static_cast<DWORD>(value.size() + 1);

    DWORD type = 0;
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueEx(key.Get(), "MainPath", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, needed);
    EXPECT_EQ(type, REG_SZ);

    BYTE small[4] = {'x', 'x', 'x', 'x'};
    size = sizeof small;
    EXPECT_EQ(RegQueryValueEx(key.Get(), "MainPath", nullptr, nullptr, small, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, needed);
    EXPECT_EQ(small[0], 'x') << "buffer untouched";

    BYTE exact[32];
    std::memset(exact, 'x', sizeof exact);
    size = needed;
    EXPECT_EQ(RegQueryValueEx(key.Get(), "MainPath", nullptr, nullptr, exact, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, needed);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(exact)), value) << "blanks and quotes round-trip";

    EXPECT_EQ(Query(key.Get(), "Missing"), "error " + std::to_string(ERROR_FILE_NOT_FOUND));
    DWORD reserved = 0;
    EXPECT_EQ(RegQueryValueEx(key.Get(), "MainPath", &reserved, nullptr, exact, &size), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegQueryValueEx(key.Get(), "MainPath", nullptr, nullptr, exact, nullptr), ERROR_INVALID_PARAMETER);
}

TEST_F(RegistryTest, CreateReportsWhetherTheKeyIsNew) {
    DWORD disposition = 0;
    RegKey key;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "A\\B", KEY_ALL_ACCESS, key.Put(), &disposition), ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    EXPECT_EQ(RegistryText(), "[HKEY_CURRENT_USER\\A\\B]\n");
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "a\\b", KEY_ALL_ACCESS, key.Put(), &disposition), ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "a", KEY_ALL_ACCESS, key.Put(), &disposition), ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY) << "a parent exists with its child";
    EXPECT_EQ(RegistryText(), "[HKEY_CURRENT_USER\\A\\B]\n");
}

TEST_F(RegistryTest, SetAndDeleteValues) {
    RegKey key;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "A", KEY_ALL_ACCESS, key.Put()), ERROR_SUCCESS);
    const char text[] = "value\0ignored";
    EXPECT_EQ(RegSetValueEx(key.Get(), "", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueEx(key.Get(), "Cut", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), 3), ERROR_SUCCESS);
    EXPECT_EQ(RegistryText(), "[HKEY_CURRENT_USER\\A]\n@=\"value\"\nCut=\"val\"\n");
    EXPECT_EQ(Query(key.Get(), nullptr), "value") << "the default value is \"@\"";

    const BYTE number[4] = {1, 0, 0, 0};
    EXPECT_EQ(RegSetValueEx(key.Get(), "N", 0, 4 /* REG_DWORD */, number, 4), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegSetValueEx(key.Get(), "a=b", 0, REG_SZ, number, 1), ERROR_INVALID_PARAMETER);
    const char lines[] = "a\nb";
    EXPECT_EQ(RegSetValueEx(key.Get(), "L", 0, REG_SZ, reinterpret_cast<const BYTE*>(lines), sizeof lines),
              ERROR_INVALID_PARAMETER);

    EXPECT_EQ(RegDeleteValue(key.Get(), "cut"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValue(key.Get(), "cut"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegistryText(), "[HKEY_CURRENT_USER\\A]\n@=\"value\"\n");
}

TEST_F(RegistryTest, AccessRightsOfTheHandleAreChecked) {
    ASSERT_TRUE(WriteRegistryString("A", "x", "1"));
    RegKey reader;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "A", 0, KEY_READ, reader.Put()), ERROR_SUCCESS);
    const BYTE one[] = "2";
    EXPECT_EQ(RegSetValueEx(reader.Get(), "x", 0, REG_SZ, one, sizeof one), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteValue(reader.Get(), "x"), ERROR_ACCESS_DENIED);
    HKEY sub{};
    EXPECT_EQ(RegCreateKeyEx(reader.Get(), "B", KEY_READ, &sub), ERROR_ACCESS_DENIED);

    RegKey writer;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "A", 0, KEY_SET_VALUE, writer.Put()), ERROR_SUCCESS);
    EXPECT_EQ(Query(writer.Get(), "x"), "error " + std::to_string(ERROR_ACCESS_DENIED));
}

TEST_F(RegistryTest, HandlesAreReleasedOnce) {
    ASSERT_TRUE(WriteRegistryString("A", "x", "1"));
    HKEY raw{};
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "A", 0, KEY_READ, &raw), ERROR_SUCCESS);
    { RegKey owner(raw); }
    EXPECT_EQ(RegCloseKey(raw), ERROR_INVALID_HANDLE) << "RegKey closed it";
    EXPECT_EQ(Query(raw, "x"), "error " + std::to_string(ERROR_INVALID_HANDLE));
    EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);

    RegKey moved;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "A", 0, KEY_READ, moved.Put()), ERROR_SUCCESS);
    RegKey target = std::move(moved);
    EXPECT_FALSE(moved);
    EXPECT_EQ(Query(target.Get(), "x"), "1");
}

}  // namespace
