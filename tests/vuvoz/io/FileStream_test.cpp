/*
 * Tests reference-counted streams, file streams, whole-file reads and replacements, path
 * operations and the text writer, using real files under /tmp. The fixture gives each test a
 * folder of its own. Path turns a name in that folder into the path the tested calls take, while
 * Put and Get use the standard library on the host path, so contents are prepared and checked
 * independently of the streams being tested.
 */
#include "vuvoz/io/FileStream.h"
#include "vuvoz/io/FileSystem.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

namespace {

class FileStreamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X's in place, so the pattern must be a writable array and is copied
        // to m_host only afterwards.
        char pattern[] = "/tmp/zv-stream-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_host = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(m_host); }

    String Path(const std::string& name) const
    {
        const std::u16string game = device::GamePath(m_host + "/" + name);
        return String(game.c_str(), static_cast<uint32_t>(game.size()));
    }
    void Put(const std::string& name, const std::vector<uint8_t>& bytes) const
    {
        std::ofstream out(m_host + "/" + name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // A missing file gives the same empty vector as an empty one, so only a comparison with
    // non-empty bytes also shows that the file exists.
    std::vector<uint8_t> Get(const std::string& name) const
    {
        std::ifstream in(m_host + "/" + name, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::string m_host;
};

// Counts its deletions, to watch the reference counting.
class CountedStream : public Stream {
public:
    explicit CountedStream(int* deleted) : m_deleted(deleted) { }
    ~CountedStream() override { ++*m_deleted; }

private:
    // The counter lives outside the stream because it is read after the stream is gone.
    int* m_deleted;
};

}  // namespace

TEST(StreamRef, CountsReferencesAndSurvivesSelfAssignment)
{
    int deleted = 0;
    auto* stream = new CountedStream(&deleted);
    // A new stream starts at 0, not 1; the first StreamRef to take it brings the count to 1.
    EXPECT_EQ(stream->References(), 0);
    {
        StreamRef a;
        a.Assign(stream);
        EXPECT_EQ(stream->References(), 1);
        a.Assign(a.Get());  // adds before it releases: the stream lives on
        EXPECT_EQ(deleted, 0);
        EXPECT_EQ(stream->References(), 1);
        StreamRef b(a);
        EXPECT_EQ(stream->References(), 2);
        b.Reset();
        EXPECT_EQ(deleted, 0);
    }
    EXPECT_EQ(deleted, 1);  // the last holder's release deleted it
}

TEST_F(FileStreamTest, OpenAndCreateGiveNullOnFailure)
{
    EXPECT_EQ(FileStream::Open(Path("missing")), nullptr);
    // Read directly after the failed Open, before another call can replace the error.
    EXPECT_EQ(FileSystem::LastError(), static_cast<uint32_t>(ENOENT));
    EXPECT_EQ(FileStream::Create(Path("no-folder\\x")), nullptr);

    FileStream* created = FileStream::Create(Path("x.bin"));
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->References(), 0);
    FileStreamRef held(created);
    EXPECT_TRUE(held->IsOpen());
}

TEST_F(FileStreamTest, SeekTellReadWrite)
{
    {
        // The inner scope releases the writer, and so closes the file, before it is opened for
        // reading.
        FileStreamRef out(FileStream::Create(Path("ten.bin")));
        ASSERT_TRUE(out);
        EXPECT_EQ(out->Write("0123456789", 10), 10u);
        EXPECT_TRUE(out->Flush());
    }
    FileStreamRef in(FileStream::Open(Path("ten.bin")));
    ASSERT_TRUE(in);
    EXPECT_EQ(in->GetSize(), 10u);
    // The second argument picks the origin: 0 the start, 1 the current position, 2 the end. Here
    // 10 - 4 = 6, which leaves 4 bytes for the read of 10 below.
    EXPECT_EQ(in->Seek(-4, 2), 6u);
    EXPECT_EQ(in->Tell(), 6u);
    char buffer[10];
    EXPECT_EQ(in->Read(buffer, 10), 4u);
    EXPECT_EQ(in->Seek(-20, 1), FileStream::SeekFailed);  // refused: no position is made up
    EXPECT_EQ(in->Tell(), 10u);
    EXPECT_EQ(in->Seek(3, 0), 3u);
    EXPECT_EQ(in->Read(buffer, 2), 2u);
    EXPECT_EQ(buffer[0], '3');
}

TEST_F(FileStreamTest, TheOnlyHoldersReleaseClosesTheFileAtOnce)
{
    FileStreamRef writer(FileStream::Create(Path("held.bin")));
    ASSERT_TRUE(writer);
    EXPECT_EQ(FileStream::Open(Path("held.bin")), nullptr);  // held alone while writing
    // Drops the count to zero, which closes the file; otherwise the next Open would give null like
    // the one above.
    writer.Reset();
    FileStreamRef reader(FileStream::Open(Path("held.bin")));
    EXPECT_TRUE(reader);
}

TEST_F(FileStreamTest, WholeFilesInAndOut)
{
    const std::vector<uint8_t> bytes = {1, 2, 3, 4, 5};
    ASSERT_TRUE(ReplaceWholeFile(Path("whole.bin"), bytes.data(), 5));
    EXPECT_EQ(Get("whole.bin"), bytes);

    MemoryStream stream;
    ASSERT_TRUE(ReadWholeFile(Path("whole.bin"), stream));
    // The buffer is exactly the file's size, not rounded up to the stream's block size, and the
    // position is at the start, ready to read.
    EXPECT_EQ(stream.Capacity(), 5u);
    EXPECT_EQ(stream.Size(), 5u);
    EXPECT_EQ(stream.Position(), 0u);
    EXPECT_EQ(std::vector<uint8_t>(stream.Data(), stream.Data() + 5), bytes);

    MemoryStream kept;
    kept.Write("abc", 3, 1);
    EXPECT_FALSE(ReadWholeFile(Path("missing"), kept));
    EXPECT_EQ(kept.Size(), 3u);

    Put("empty.bin", {});
    // An empty file is a success and discards the three old bytes, whereas the missing file above
    // left them alone.
    EXPECT_TRUE(ReadWholeFile(Path("empty.bin"), kept));
    EXPECT_EQ(kept.Capacity(), 0u);
    EXPECT_EQ(kept.Size(), 0u);

    EXPECT_FALSE(ReplaceWholeFile(Path("no-folder\\x"), bytes.data(), 5));
}

TEST_F(FileStreamTest, WholeFileLargerThanItsFormatIsRefusedUnread)
{
    Put("five.bin", {1, 2, 3, 4, 5});
    MemoryStream kept;
    kept.Write("abc", 3, 1);
    // The limit is inclusive: 5 bytes are refused at 4 and accepted at 5.
    EXPECT_FALSE(ReadWholeFile(Path("five.bin"), kept, 4));
    EXPECT_EQ(kept.Size(), 3u);
    ASSERT_TRUE(ReadWholeFile(Path("five.bin"), kept, 5));
    EXPECT_EQ(kept.Size(), 5u);

    // 4 GB and more: a size the reader cannot hold, never taken for an empty file.
    Put("huge.bin", {7});
    // 2^32 is one more than a uint32_t can hold; cut to 32 bits it would become 0.
    std::filesystem::resize_file(m_host + "/huge.bin", uint64_t{1} << 32);
    EXPECT_FALSE(ReadWholeFile(Path("huge.bin"), kept));
    EXPECT_EQ(kept.Size(), 5u);
}

TEST_F(FileStreamTest, ReplacedFileLeavesAnOpenReaderItsBytes)
{
    const std::vector<uint8_t> old = {1, 2, 3, 4, 5, 6, 7, 8};
    Put("data.bin", old);
    FileStreamRef reader(FileStream::Open(Path("data.bin")));
    ASSERT_NE(reader.Get(), nullptr);
    const std::vector<uint8_t> shorter = {9, 9};
    // The new bytes must not go into the file the reader has open, or it would no longer find its
    // 8 old ones.
    ASSERT_TRUE(ReplaceWholeFile(Path("data.bin"), shorter.data(), 2));
    EXPECT_EQ(Get("data.bin"), shorter);
    EXPECT_FALSE(std::filesystem::exists(m_host + "/data.bin.tmp"));
    std::vector<uint8_t> seen(8);
    EXPECT_EQ(reader->Read(seen.data(), 8), 8u);
    EXPECT_EQ(seen, old);
    // A failed write leaves the old file as it was.
    EXPECT_FALSE(ReplaceWholeFile(Path("no-folder\\data.bin"), shorter.data(), 2));
}

TEST_F(FileStreamTest, FileSystemOnGamePaths)
{
    Put("Maps.zvm", {1});
    Put("b.zvm", {1, 2});
    Put("c.txt", {});
    // A set, so the order in which the folder is listed does not matter.
    std::set<std::u16string> names;
    const String folder = Path("");
    EXPECT_TRUE(FileSystem::FindFiles(folder, u"*.zvm", [&](const FileSystem::FoundFile& found) {
        names.insert(std::u16string(found.name.View()));
        return true;
    }));
    EXPECT_EQ(names, (std::set<std::u16string>{u"Maps.zvm", u"b.zvm"}));

    EXPECT_TRUE(FileSystem::FileExists(Path("b.zvm")));
    EXPECT_EQ(FileSystem::GetFileSizeByPath(Path("b.zvm")), 2u);
    // The target exists with one byte and is replaced. The source name is then gone, which is why
    // the move below fails with ENOENT.
    EXPECT_TRUE(FileSystem::RenameFile(Path("b.zvm"), Path("Maps.zvm")));
    EXPECT_EQ(Get("Maps.zvm"), (std::vector<uint8_t>{1, 2}));
    EXPECT_FALSE(FileSystem::MoveFile(Path("b.zvm"), Path("x")));
    EXPECT_EQ(FileSystem::LastError(), static_cast<uint32_t>(ENOENT));
    EXPECT_TRUE(FileSystem::CreateDirectory(Path("Save\\")));
    EXPECT_TRUE(FileSystem::IsDirectory(Path("Save")));

    // Prefilled with text that has no final backslash, so a call that left it untouched would fail
    // the check below.
    String programFolder(u"unchanged");
    FileSystem::GetProgramFolder(programFolder);
    String fileName;
    FileSystem::GetProgramFileName(fileName);
    EXPECT_EQ(programFolder[programFolder.Length() - 1], u'\\');
    EXPECT_FALSE(fileName.IsEmpty());
    EXPECT_EQ(FileSystem::GetModulePath(), programFolder + fileName);
}

TEST_F(FileStreamTest, TextFileWriterWritesTheMarkThenTheUnits)
{
    TextFileWriter writer;
    EXPECT_FALSE(writer.Write(String(u"x")));  // nothing held yet
    ASSERT_TRUE(writer.Create(Path("log.txt")));
    EXPECT_TRUE(writer.Write(String(u"A\u00e9")));
    EXPECT_TRUE(writer.Write(String(u"!")));
    // The mark FF FE appears once, not per Write, and each unit is stored low byte first. The
    // writer is still open here, so its text must already have reached the file.
    EXPECT_EQ(Get("log.txt"), (std::vector<uint8_t>{0xFF, 0xFE, 'A', 0, 0xE9, 0, '!', 0}));

    TextFileWriter failed;
    EXPECT_FALSE(failed.Create(Path("no-folder\\log.txt")));
    EXPECT_FALSE(failed.Write(String(u"x")));
}
