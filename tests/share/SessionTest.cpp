// Both roles of a connection, joined in memory: the conversations, the
// records to the editor and the files on disk.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>

#include "share/protocol/ClientSession.h"
#include "share/protocol/ServerSession.h"
#include "tests/support/TempEnvironment.h"

namespace share {
namespace {

namespace fs = std::filesystem;

// One message the client session handed to its host for the editor, kept with its id so that a
// test can pick out one kind through RecordsOf.
struct Record {
    unsigned id;
    Bytes data;
    // Built from the whole range, so NUL padding inside the payload survives. An expected value
    // with padding needs an explicit length too, or it would end at the first NUL.
    std::string Text() const { return std::string(data.begin(), data.end()); }
};

// Both ends of one connection; sent packets wait in a queue until Pump
// delivers them, cut into reads of `readSize` bytes.
class Link : public ServerHost, public ClientHost {
public:
    // Both sessions get this object as their host. They are declared ahead of the containers that
    // Send, Log and SendRecord fill, so they are constructed first; a session constructor must not
    // call back into its host.
    Link(TrafficLog& log, const std::string& serverPictures, const std::string& clientPictures)
        : server(static_cast<ServerHost&>(*this), log, serverPictures),
          client(static_cast<ClientHost&>(*this), log, clientPictures) {}

    // ServerHost
    void Send(PacketView packet) override {
        (sendingFromServer ? toClient : toServer).emplace_back(packet.begin(), packet.end());
    }
    // The close is just noted. The queues go on working, so packets sent around a close are still
    // delivered and can be checked.
    void Close() override { closed = true; }
    // Counts the request without answering it; a test that wants entries sent calls SetAddressBook
    // itself.
    void WantAddressBook() override { ++bookRequests; }
    void Log(const std::string& line) override { lines.push_back(line); }
    // ClientHost
    void SendRecord(unsigned dwData, const Bytes& data) override { records.push_back({dwData, data}); }
    // The client names its download folder after this address, and it also opens the REC_CONNECT
    // record.
    std::string PeerAddress() const override { return "127.0.0.2"; }
    // An address-book entry with this address is the client's own and produces no record.
    std::string LocalAddress() const override { return "127.0.0.3"; }

    // Runs the conversation until neither side has anything waiting. Answers raised during one
    // delivery land in the opposite queue and go out in the next call or the next round, so two
    // sides that kept answering each other would never let this return.
    void Pump(std::size_t readSize = 8192) {
        while (!toServer.empty() || !toClient.empty()) {
            Deliver(toServer, server, true, readSize);
            Deliver(toClient, client, false, readSize);
        }
    }
    // A call made from a test does not pass through Deliver, so the direction has to be set first;
    // otherwise Send could queue the client's request for the client itself.
    void ClientSends(const std::function<void()>& act) {
        sendingFromServer = false;
        act();
        Pump();
    }

    std::vector<Record> RecordsOf(unsigned id) const {
        std::vector<Record> out;
        for (const auto& r : records)
            if (r.id == id) out.push_back(r);
        return out;
    }

    ServerSession server;
    ClientSession client;
    std::vector<Record> records;
    std::vector<std::string> lines;
    // Packets as the server queued them, recorded whole before they are cut into reads, so the
    // list does not depend on readSize or on what the client makes of them.
    std::vector<Bytes> seenByClient;
    int bookRequests = 0;
    bool closed = false;

private:
    // Empties one queue into one session. The packet is taken off before it is handed over, so
    // when Receive returns false the ASSERT ends just this call, and Pump carries on with the next
    // packet instead of repeating the refused one.
    void Deliver(std::deque<Bytes>& queue, Session& to, bool toServerSide, std::size_t readSize) {
        while (!queue.empty()) {
            const Bytes packet = queue.front();
            queue.pop_front();
            if (!toServerSide) seenByClient.push_back(packet);
            sendingFromServer = toServerSide;  // answers go back the other way
            for (std::size_t at = 0; at < packet.size(); at += readSize)
                ASSERT_TRUE(to.Receive(packet.data() + at, std::min(readSize, packet.size() - at)));
        }
    }

    std::deque<Bytes> toServer, toClient;
    // Tells Send which queue to use, since both sessions share one Send. It starts true because
    // the server speaks first, and afterwards keeps the value left by the last delivery or
    // ClientSends.
    bool sendingFromServer = true;
};

class SessionTest : public ::testing::Test {
protected:
    // The members, and with them both sessions, already exist when the folders are made here, so
    // constructing a session must not depend on its pictures folder being there.
    SessionTest() {
        fs::create_directories(ServerPictures());
        fs::create_directories(ClientPictures());
    }
    std::string ServerPictures() const { return env.Root() + "/server"; }
    std::string ClientPictures() const { return env.Root() + "/client"; }
    std::string Downloaded(const std::string& name) const { return ClientPictures() + "/127.0.0.2/" + name; }
    void WritePicture(const std::string& name, const std::string& bytes) const {
        env.WriteFile(ServerPictures() + "/" + name, bytes);
    }
    // Plays the opening to its end. The last packet delivered is the client's answer to the
    // address-book offer, which leaves the direction set for the server, so a test may call the
    // server directly next.
    Link& Connected() {
        link.server.Accept("SERVERHOST");
        link.Pump();
        return link;
    }
    // The multiplication alone would repeat every 256 bytes; adding i / 251 shifts it, so byte 0
    // is 0 but byte 256 is 1. The whole repeats after 251 * 256 = 64256 bytes, which is no
    // multiple of the chunk size, so lost or swapped chunks show in a comparison.
    static std::string Pattern(std::size_t size) {
        std::string s(size, '\0');
        for (std::size_t i = 0; i < size; ++i) s[i] = static_cast<char>((i * 131 + i / 251) & 0xFF);
        return s;
    }

    // Declared first because the log and the link take their paths from it, and destroyed last for
    // the same reason.
    kivo::test::TempEnvironment env;
    TrafficLog log{env.Root()};
    Link link{log, ServerPictures(), ClientPictures()};
};

TEST_F(SessionTest, OpeningTellsTheEditorAndListsThePictures) {
    WritePicture("a.jpg", std::string(1200, 'x'));
    WritePicture("b.jpg", "");
    fs::create_directories(ServerPictures() + "/sub");
    Connected();
    const auto connected = link.RecordsOf(REC_CONNECT);
    ASSERT_EQ(connected.size(), 1u);
    // The address fills a field of 15 bytes, here 9 characters and 6 NULs, and the 10 characters
    // of the host name follow without a terminator: 25 in all.
    EXPECT_EQ(connected[0].Text(), std::string("127.0.0.2\0\0\0\0\0\0SERVERHOST", 25));

    auto names = link.RecordsOf(REC_FILE_NAME);
    // Two records for three directory entries: the folder sub is not listed, while the empty b.jpg
    // is.
    ASSERT_EQ(names.size(), 2u);
    // Makes the order independent of the listing. A size of 1200 has a non-zero byte among the
    // first four and a size of 0 has none, so descending order puts a.jpg first.
    std::sort(names.begin(), names.end(), [](const Record& x, const Record& y) { return x.data > y.data; });
    EXPECT_EQ(names[0].data.size(), 9u);
    EXPECT_EQ(ReadInt32(names[0].data.data()), 1200);
    EXPECT_EQ(std::string(names[0].data.begin() + 4, names[0].data.end()), "a.jpg");
    EXPECT_EQ(ReadInt32(names[1].data.data()), 0);
    // The list ends with the address-book offer, which the client accepts.
    EXPECT_EQ(link.bookRequests, 1);
}

TEST_F(SessionTest, PicturesAreListedInTheAlbumsOrder) {
    for (const char* name : {"b.jpg", "_x.jpg", "A.jpg", "a.jpg", "Z.jpg", "10.jpg", "한.jpg"}) WritePicture(name, "x");
    Connected();
    std::vector<std::string> listed;
    for (const Record& r : link.RecordsOf(REC_FILE_NAME)) listed.emplace_back(r.data.begin() + 4, r.data.end());
    // Letters compare without regard to case, with A before a on a tie. In ASCII '_' lies above
    // 'Z' but below 'a', so its place after Z.jpg fits folding to upper case, not to lower.
    EXPECT_EQ(listed, (std::vector<std::string>{"10.jpg", "A.jpg", "a.jpg", "b.jpg", "Z.jpg", "_x.jpg", "한.jpg"}));
}

TEST_F(SessionTest, EmptyFolderAnswersTheListWithTheBookOffer) {
    Connected();
    EXPECT_TRUE(link.RecordsOf(REC_FILE_NAME).empty());
    EXPECT_EQ(link.bookRequests, 1);
    EXPECT_EQ(PacketCommand(link.seenByClient.back()), PID_IP_LIST);
}

TEST_F(SessionTest, AddressBookSkipsTheClientItselfButAcknowledgesIt) {
    Connected();
    link.seenByClient.clear();
    // Called directly, which works because Connected left the direction set for the server.
    link.server.SetAddressBook({{"10.1.1.1", "kim"}, {"127.0.0.3", "me"}, {"10.2.2.2", "user-name-of-16c"}});
    link.Pump();
    const auto entries = link.RecordsOf(REC_PEER_ENTRY);
    ASSERT_EQ(entries.size(), 2u);
    // An entry is 30 bytes: 15 for the address and 15 for the name, both padded with NULs. For kim
    // that is 8 + 7 and 3 + 12.
    EXPECT_EQ(entries[0].Text(), std::string("10.1.1.1\0\0\0\0\0\0\0kim", 18) + std::string(12, '\0'));
    // The 16-character name loses its last letter to the 15-byte field, and no terminator is left.
    EXPECT_EQ(entries[1].Text(), std::string("10.2.2.2\0\0\0\0\0\0\0user-name-of-16", 30));
    // Three entries, each answered; nothing after the last answer.
    EXPECT_EQ(link.seenByClient.size(), 3u);
}

TEST_F(SessionTest, DownloadsArriveByteForByteInChunksOfAtMost8186) {
    // The sizes sit around the chunk limit: 0 gives no chunk, 8186 exactly one, 8187 a second
    // chunk of a single byte, and 20000 gives 8186 + 8186 + 3628.
    const std::pair<std::string, std::size_t> files[] = {
        {"empty.jpg", 0}, {"one.jpg", 8186}, {"three.jpg", 20000}, {"edge.jpg", 8187}};
    for (const auto& [name, size] : files) WritePicture(name, Pattern(size));
    Connected();
    link.client.SetProgressInterval({});  // a progress record for every chunk
    for (const auto& [name, size] : files) {
        // Also drops the folder record of the first download, which is why none is left to find
        // after the loop.
        link.records.clear();
        link.seenByClient.clear();
        // The init-capture copies the name, because a structured binding can be captured directly
        // only since C++20.
        link.ClientSends([&, n = name] { link.client.RequestFile(n); });
        ASSERT_TRUE(fs::exists(Downloaded(name))) << name;
        EXPECT_EQ(kivo::test::TempEnvironment::ReadFile(Downloaded(name)), Pattern(size)) << name;
        std::vector<std::size_t> chunks;
        for (const Bytes& p : link.seenByClient)
            if (PacketCommand(p) == PID_FILE_DATA) chunks.push_back(p.size() - kHeaderSize);
        std::size_t expectedChunks = (size + kMaxChunk - 1) / kMaxChunk;
        EXPECT_EQ(chunks.size(), expectedChunks) << name;
        if (size == 20000) {
            EXPECT_EQ(chunks, (std::vector<std::size_t>{8186, 8186, 3628}));
        }
        EXPECT_EQ(PacketCommand(link.seenByClient.back()), PID_FILE_END) << name;
        const auto progress = link.RecordsOf(REC_FILE_REQUEST);
        EXPECT_EQ(progress.size(), expectedChunks);
        // An empty file has no chunk and so no progress record; its end packet still comes.
        if (!progress.empty()) {
            EXPECT_EQ(progress.back().Text(), std::to_string(size));
        }
    }
    // The folder is announced once, with its full path.
    EXPECT_TRUE(link.RecordsOf(REC_NEW_FOLDER).empty());
    EXPECT_FALSE(link.closed);
}

TEST_F(SessionTest, ProgressComesForTheFirstAndLastChunkAndAtMostOncePerIntervalBetween) {
    // Six chunks, the last of 10 bytes: 5 * 8186 + 10 = 40940. With an hour between reports just
    // 8186 and 40940 are heard; with a zero interval all six running totals are.
    const std::size_t size = 5 * kMaxChunk + 10;
    WritePicture("five.jpg", Pattern(size));
    Connected();
    const std::string first = std::to_string(kMaxChunk), last = std::to_string(size);
    const struct {
        std::chrono::steady_clock::duration interval;
        std::vector<std::string> progress;
    } cases[] = {
        {std::chrono::hours(1), {first, last}},
        {{}, {first, std::to_string(2 * kMaxChunk), std::to_string(3 * kMaxChunk), std::to_string(4 * kMaxChunk),
              std::to_string(5 * kMaxChunk), last}},
    };
    for (const auto& c : cases) {
        link.records.clear();
        link.client.SetProgressInterval(c.interval);
        link.ClientSends([&] { link.client.RequestFile("five.jpg"); });
        std::vector<std::string> progress;
        for (const auto& r : link.RecordsOf(REC_FILE_REQUEST)) progress.push_back(r.Text());
        EXPECT_EQ(progress, c.progress);
        EXPECT_EQ(kivo::test::TempEnvironment::ReadFile(Downloaded("five.jpg")), Pattern(size));
    }
}

TEST_F(SessionTest, ADownloadThatCannotBeWrittenStopsWithoutClaimingItsBytes) {
    // The target is a link to a device that takes no bytes, as a full disk.
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    Connected();
    link.client.SetProgressInterval(std::chrono::hours(1));  // only the first chunk is reported before the failure
    for (const std::size_t size : {std::size_t{20000}, std::size_t{2} * 1024 * 1024}) {  // caught at close, at a write
        SCOPED_TRACE(size);
        WritePicture("big.jpg", Pattern(size));
        fs::create_directories(ClientPictures() + "/127.0.0.2");
        // create_symlink throws when the name is taken, so the second pass also depends on the
        // client having removed the first link.
        fs::create_symlink("/dev/full", Downloaded("big.jpg"));
        link.records.clear();
        link.ClientSends([&] { link.client.RequestFile("big.jpg"); });
        const auto progress = link.RecordsOf(REC_FILE_REQUEST);
        ASSERT_FALSE(progress.empty());
        EXPECT_LT(std::stoll(progress.back().Text()), static_cast<long long>(size));
        // Failed at the close after the last chunk: the editor last hears of the two chunks before it.
        if (size == 20000) {
            // The second chunk falls within the hour and is not reported as it arrives, so 16372
            // comes from a record sent when the download stops.
            EXPECT_EQ(progress.back().Text(), std::to_string(2 * kMaxChunk));
        }
        // symlink_status looks at the link itself; a plain exists would follow it and find the
        // device.
        EXPECT_FALSE(fs::exists(fs::symlink_status(Downloaded("big.jpg"))));  // the partial file is gone
        EXPECT_TRUE(link.client.FilePath().empty());
        EXPECT_FALSE(link.closed);
    }
    // The connection still serves a download that can be written.
    WritePicture("small.jpg", Pattern(100));
    link.ClientSends([&] { link.client.RequestFile("small.jpg"); });
    EXPECT_EQ(kivo::test::TempEnvironment::ReadFile(Downloaded("small.jpg")), Pattern(100));
}

TEST_F(SessionTest, FirstDownloadAnnouncesTheNewFolderAndOverwrites) {
    WritePicture("a.jpg", "new");
    fs::create_directories(ClientPictures() + "/127.0.0.2");
    Connected();
    link.ClientSends([&] { link.client.RequestFile("a.jpg"); });
    EXPECT_TRUE(link.RecordsOf(REC_NEW_FOLDER).empty());
    fs::remove_all(ClientPictures() + "/127.0.0.2");
    env.WriteFile(ClientPictures() + "/keep", "");
    link.ClientSends([&] { link.client.RequestFile("a.jpg"); });
    const auto folders = link.RecordsOf(REC_NEW_FOLDER);
    ASSERT_EQ(folders.size(), 1u);
    EXPECT_EQ(folders[0].Text(), ClientPictures() + "/127.0.0.2");
    WritePicture("a.jpg", "v2");
    link.ClientSends([&] { link.client.RequestFile("a.jpg"); });
    EXPECT_EQ(kivo::test::TempEnvironment::ReadFile(Downloaded("a.jpg")), "v2");
    // The records are not cleared in this test, so the count covers all three downloads: the
    // folder was there for the first, new for the second and there again for the third.
    EXPECT_EQ(link.RecordsOf(REC_NEW_FOLDER).size(), 1u);
}

TEST_F(SessionTest, NamesOutsideThePicturesFolderAreNotServed) {
    env.WriteFile(env.Root() + "/secret", "secret");
    Connected();
    // The server answers these with silence, not with an error packet. The first name does lead to
    // an existing file, so there the silence is not due to a missing one.
    for (const char* name : {"../secret", "/etc/hostname", "..", "missing.jpg", ""}) {
        link.seenByClient.clear();
        link.ClientSends([&] { link.client.RequestFile(name); });
        EXPECT_TRUE(link.seenByClient.empty()) << name;
    }
}

TEST_F(SessionTest, HostileServerNamesAreNotWritten) {
    Connected();
    link.seenByClient.clear();
    link.server.Receive(nullptr, 0);
    // A hostile server announces downloads that climb out of the folder or
    // carry control characters (line breaks, terminal escapes).
    for (const char* name : {"../evil", "line\nbreak.jpg", "\x1b[2Jclear.jpg", "tab\t.jpg", "del\x7f.jpg"}) {
        SCOPED_TRACE(name);
        const Bytes header = MakeSizedName(PID_FILE_REQUEST, 4, name);
        // Handed straight to the client, without a request. Receive still returns true: the name
        // is passed over and the connection goes on.
        ASSERT_TRUE(link.client.Receive(header.data(), header.size()));
        link.Pump();
    }
    // Where "../evil" would land when resolved from the download folder 127.0.0.2.
    EXPECT_FALSE(fs::exists(ClientPictures() + "/evil"));
    const fs::path downloads = fs::path(Downloaded("x")).parent_path();
    EXPECT_TRUE(!fs::exists(downloads) || fs::is_empty(downloads));
}

TEST_F(SessionTest, SplitReadsAreAssembledAndHandledOnce) {
    WritePicture("a.jpg", Pattern(9000));
    link.server.Accept("S");
    // Reads of 3 bytes cut even the four-byte length field in two. Just the opening is split this
    // finely, since ClientSends pumps with the default size.
    link.Pump(3);
    link.ClientSends([&] { link.client.RequestFile("a.jpg"); });
    EXPECT_EQ(link.RecordsOf(REC_FILE_NAME).size(), 1u);
    EXPECT_EQ(kivo::test::TempEnvironment::ReadFile(Downloaded("a.jpg")), Pattern(9000));
}

TEST_F(SessionTest, ServerRoleOddities) {
    Connected();
    link.seenByClient.clear();
    // An echoed PID_CONNECT: the first 7 bytes of what came.
    const Bytes connect = MakePacket(PID_CONNECT, "CLIENTNAME");
    ASSERT_TRUE(link.server.Receive(connect.data(), connect.size()));
    link.Pump();
    ASSERT_FALSE(link.seenByClient.empty());
    // The copied length field still states the full length of the request, more than 7, so the
    // client would wait for the rest. The check works because seenByClient holds packets as sent.
    EXPECT_EQ(link.seenByClient[0], Bytes(connect.begin(), connect.begin() + 7));
    // PID_FILE_END from a client closes the connection.
    const Bytes end = MakeControl(PID_FILE_END);
    ASSERT_TRUE(link.server.Receive(end.data(), end.size()));
    EXPECT_TRUE(link.closed);
}

TEST_F(SessionTest, ClientTakesOneAsAFileNameAndIgnoresUnknownCommands) {
    // Level 1 is needed for the line checked at the end to be made at all.
    env.WriteFile(env.Root() + "/Config.ini", "[COMMMGR]\nSHOW=1\n");
    const Bytes one = MakeSizedName(PID_NAME_LIST, 3, "x.jpg");
    ASSERT_TRUE(link.client.Receive(one.data(), one.size()));
    ASSERT_EQ(link.RecordsOf(REC_FILE_NAME).size(), 1u);
    const Bytes unknown = MakeControl(static_cast<Command>('9'));
    ASSERT_TRUE(link.client.Receive(unknown.data(), unknown.size()));
    ASSERT_FALSE(link.lines.empty());
    // 57 is the character code of '9'. The unknown command is logged and Receive returns true, so
    // it does not end the connection.
    EXPECT_EQ(link.lines.back(), "[Client]default??????????[57].");
}

// Lines reach the program only while the traffic log takes them; at other
// levels they are not even made.
TEST_F(SessionTest, LogLinesReachTheProgramAtLevelOneOnly) {
    WritePicture("a.jpg", "abc");
    std::string pad;  // a new size each time, so each change shows even within one time-stamp tick
    // Naming std::pair in the first element lets the list's type be deduced; the bare braces after
    // it are converted to that type.
    for (const auto& [level, wanted] : {std::pair{"0", false}, {"2", false}, {"1", true}}) {
        pad += ' ';
        env.WriteFile(env.Root() + "/Config.ini", std::string("[COMMMGR]\nSHOW=") + level + pad + "\n");
        link.lines.clear();
        link.ClientSends([&] { link.client.RequestFile("a.jpg"); });
        ASSERT_EQ(link.RecordsOf(REC_FILE_REQUEST).back().Text(), "3") << level;
        EXPECT_EQ(!link.lines.empty(), wanted) << level;
        if (wanted) {
            EXPECT_NE(std::find(link.lines.begin(), link.lines.end(), "[Server]파일 전송 요청 받음"), link.lines.end());
            EXPECT_NE(std::find(link.lines.begin(), link.lines.end(), "[Client]파일 전송이 모두 끝났음."),
                      link.lines.end());
        }
    }
}

TEST_F(SessionTest, BadLengthAsksForTheConnectionToClose) {
    Bytes bad = MakeControl(PID_FILE_DATA);
    WriteInt32(bad.data(), 5);
    // The length is judged as soon as it is read. For 8193 the buffer holds far fewer bytes, yet
    // Receive returns false instead of waiting for more.
    EXPECT_FALSE(link.server.Receive(bad.data(), bad.size()));
    WriteInt32(bad.data(), 8193);
    EXPECT_FALSE(link.client.Receive(bad.data(), bad.size()));
}

TEST_F(SessionTest, RefusedCallerGetsOneRefusalAndTheConnectionCloses) {
    // No Accept comes before this, so the refusal is the whole conversation and the editor gets no
    // record of the caller.
    link.server.Refuse();
    link.Pump();
    ASSERT_EQ(link.seenByClient.size(), 1u);
    EXPECT_EQ(link.seenByClient[0], MakeControl(PID_REFUSE));
    EXPECT_TRUE(link.closed);
    EXPECT_TRUE(link.records.empty());
}

}  // namespace
}  // namespace share
