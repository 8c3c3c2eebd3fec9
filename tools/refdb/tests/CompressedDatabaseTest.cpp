// The container file: round trip, the length word, damaged and short files, and saving that
// never loses the previous file.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

#include "RefDbTestSupport.h"
#include "platform/automation/Variant.h"
#include "platform/system/StagingFolder.h"

using namespace ovrefdb;
using namespace ovrefdb::testing;
using platform::automation::SafeArray;
using platform::automation::VarType;

namespace {

class CompressedDatabaseTest : public RefDbTest {
protected:
    // A container of the text with the given length word.
    std::string container(const std::string& text, uint32_t lengthWord) {
        SafeArray data(VarType::Byte, {{0, static_cast<int32_t>(text.size()) - 1}});
        std::memcpy(data.rawData(), text.data(), text.size());
        ovutillib::clsOVzlib zlib;
        EXPECT_EQ(zlib.CompressData(data), 0);
        std::string bytes(4, '\0');
        for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((lengthWord >> (8 * i)) & 0xFF);
        bytes.append(static_cast<const char*>(data.rawData()), data.count());
        return bytes;
    }
    std::string writeBytes(const std::string& name, const std::string& bytes) {
        const fs::path p = dir_ / name;
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }
    bool load(const std::string& path) {
        ovdatlib::clsOVXML holder;
        return LoadCompressedDatabase(holder, path);
    }
    // Whether a staging copy of a load of that name is left ("<name>1", and the temporary files
    // of its writing) in any staging folder of the temporary folder.
    bool stagingLeft(const std::string& name) const {
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(dir_ / "tmp", ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec))
            if (it->path().filename().string().rfind(name + "1", 0) == 0 && !fs::is_symlink(it->symlink_status()))
                return true;
        return false;
    }
};

}  // namespace

TEST_F(CompressedDatabaseTest, RoundTripKeepsTheDocument) {
    const fs::path path = dir_ / "ovrefdb.xml";
    writeDatabase(path, sampleXml());
    ovdatlib::clsOVXML holder;
    ASSERT_TRUE(LoadCompressedDatabase(holder, path.string()));
    auto original = platform::xml::Document::create();
    original->setPreserveWhiteSpace(false);
    ASSERT_TRUE(original->loadXML(sampleXml()));
    EXPECT_EQ(holder.XMLDOMDocument()->document()->documentElement().xml(), original->documentElement().xml());
    EXPECT_FALSE(stagingLeft("ovrefdb.xml"));

    // The packed sample the build installs is the same database.
    const char* build = std::getenv("OV_BUILD_DIR");
    ASSERT_TRUE(build);
    ovdatlib::clsOVXML installed;
    ASSERT_TRUE(LoadCompressedDatabase(installed, (fs::path(build) / "bin" / "ovrefdb.xml").string()));
    EXPECT_EQ(installed.XMLDOMDocument()->document()->documentElement().xml(), original->documentElement().xml());
}

TEST_F(CompressedDatabaseTest, LengthWordOnlySizesTheBuffer) {
    // Filler that packs about as well as real data (blanks alone would pack beyond what a
    // container may claim for three times its length).
    std::string filler;
    for (uint32_t x = 1; filler.size() < 2000; x = x * 1103515245u + 12345u) filler += static_cast<char>('a' + (x >> 16) % 26);
    const std::string text = "<ovrefdb><version>3</version><!--" + filler + "--><tbl_References/></ovrefdb>";
    const uint32_t n = static_cast<uint32_t>(text.size());
    const uint32_t slack = n / 100 + 12;
    struct Case {
        uint32_t lengthWord;
        bool loads;
    };
    const Case cases[] = {
        {n, true},
        {n * 3, true},            // a longer length loads with the true length
        {n - slack + 1, true},    // short by the slack: still fits
        {n - slack - 40, false},  // short by more than 1 % + 12 bytes
        {0, false},
        {0x7FFFFFFFu, false},  // absurd: refused before anything is allocated
        {0xFFFFFFFFu, false},  // negative
    };
    for (const Case& c : cases) {
        const std::string path = writeBytes("length.xml", container(text, c.lengthWord));
        EXPECT_EQ(load(path), c.loads) << c.lengthWord;
        EXPECT_FALSE(stagingLeft("length.xml")) << c.lengthWord;
    }
}

TEST_F(CompressedDatabaseTest, PlausibleLengthWords) {
    EXPECT_TRUE(ContainerLengthPlausible(700, 10));
    EXPECT_TRUE(ContainerLengthPlausible(10 * 64, 10));
    EXPECT_FALSE(ContainerLengthPlausible(100 * 1024 * 1024, 10));
    EXPECT_FALSE(ContainerLengthPlausible(-1, 10));
    EXPECT_FALSE(ContainerLengthPlausible(10, 0));
    EXPECT_FALSE(ContainerLengthPlausible(int64_t(ovutillib::clsOVzlib::kMaxOrigSize) + 1, 1 << 30));
}

TEST_F(CompressedDatabaseTest, ShortMissingAndDamagedFilesFail) {
    EXPECT_FALSE(load(writeBytes("three.xml", "abc")));
    EXPECT_FALSE(stagingLeft("three.xml"));
    EXPECT_FALSE(load((dir_ / "missing.xml").string()));
    std::string damaged = container("<ovrefdb/>", 10);
    damaged[6] ^= 0x55;
    EXPECT_FALSE(load(writeBytes("damaged.xml", damaged)));
    // Inflated text that is no XML.
    EXPECT_FALSE(load(writeBytes("notxml.xml", container("not xml at all", 14))));
    EXPECT_FALSE(stagingLeft("notxml.xml"));
}

TEST_F(CompressedDatabaseTest, StagingFileIsPrivateAndNeverWrittenThroughALink) {
    // A link (here to a file of someone else's) planted at the staging copy's name is never
    // written through: the copy replaces the link.
    const fs::path victim = dir_ / "victim.txt";
    std::ofstream(victim) << "keep";
    const fs::path path = dir_ / "ovrefdb.xml";
    writeDatabase(path, sampleXml());
    const fs::path staging = platform::system::stagingCopyPath("", path.string());
    ASSERT_FALSE(staging.empty());
    EXPECT_EQ(staging.parent_path().parent_path(), dir_ / "tmp" / ("ov-" + std::to_string(::getuid())));
    EXPECT_EQ(fs::status(staging.parent_path()).permissions(), fs::perms::owner_all);
    fs::create_symlink(victim, staging);
    EXPECT_TRUE(load(path.string()));
    EXPECT_EQ(readFile(victim), "keep");
    EXPECT_FALSE(stagingLeft("ovrefdb.xml"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(staging)));
}

// Viewers started together each stage the database into a file of their own: all of them open
// it, and none leaves its staging file.
TEST_F(CompressedDatabaseTest, EightLoadsAtOnceAllOpenTheDatabase) {
    const fs::path path = dir_ / "ovrefdb.xml";
    writeDatabase(path, sampleXml());
    std::vector<pid_t> children;
    for (int i = 0; i < 8; ++i) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            bool all = true;
            for (int round = 0; round < 20; ++round) all = load(path.string()) && all;
            ::_exit(all ? 0 : 1);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = -1;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    EXPECT_FALSE(stagingLeft("ovrefdb.xml"));
}

TEST_F(CompressedDatabaseTest, FailedSaveLeavesTheOldFile) {
    const fs::path path = dir_ / "ovrefdb.xml";
    writeDatabase(path, withVersion(sampleXml(), "3"));
    const std::string before = readFile(path);
    auto bigger = platform::xml::Document::create();
    ASSERT_TRUE(bigger->loadXML(withVersion(sampleXml(), "4" + std::string(200000, '0'))));

    // Writes beyond a few kilobytes fail (as on a full disk).
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto previousSignal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 8192;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved = SaveCompressedDatabase(*bigger, path.string());
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previousSignal);

    EXPECT_FALSE(saved);
    EXPECT_EQ(readFile(path), before);
    // A folder that does not exist cannot take the file.
    EXPECT_FALSE(SaveCompressedDatabase(*bigger, (dir_ / "nowhere" / "ovrefdb.xml").string()));
}
