// The one reader of files a user picks or is handed: only a plain file is
// read, at once whatever stands under the name, never beyond what its
// reader takes, and a lack of memory is a refusal like the others.
#include "platform/plain_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>

#include "common/not_plain_files.h"
#include "common/test_support.h"
#include "common/watchdog.h"
#include "platform/dxf_reader.h"
#include "platform/key_store.h"
#include "platform/pcx.h"
#include "platform/sqlite_db.h"

namespace fs = std::filesystem;
using testing_support::home;
using testing_support::write_file;

namespace {

constexpr platform::ReadLimit kTest{64u << 10, "a test file"};

// A file of `size` bytes that takes no room on the disk.
void put_sparse(const std::string& path, uint64_t size) {
  fs::create_directories(fs::path(path).parent_path());
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(size)), 0);
  ::close(fd);
}

// The refusal a read of `path` meets: its code and its message.
struct Refusal {
  int code = 0;
  std::string message;
};
Refusal refusal_of(const std::string& path, const platform::ReadLimit& limit) {
  try {
    platform::read_bytes(path, limit);
  } catch (const platform::FileRefused& e) {
    return {e.code().value(), e.what()};
  }
  ADD_FAILURE() << path << " was read";
  return {};
}

// A pipe, a device, a folder or a socket in a file's place, named or
// reached through a link: refused unread and at once (a read of the pipe
// would wait for a writer for ever, one of the device would fill the
// memory), saying what stands there; the reads that open it go the same
// way.
TEST(PlainFile, WhatIsNotAPlainFileIsRefusedAtOnceSayingWhatItIs) {
  const std::string dir = home() + "/handed/";
  for (const auto& kind : testing_support::not_plain_files()) {
    for (const bool through_link : {false, true}) {
      SCOPED_TRACE(std::string(kind.what) + (through_link ? ", through a link" : ""));
      const std::string there = dir + "THERE.CDM", path = dir + "PLATE.CDM";
      fs::remove_all(dir);
      testing_support::put_not_plain(kind, through_link ? there : path);
      if (through_link) fs::create_symlink(there, path);
      testing_support::Watchdog watchdog(std::string("reading ") + kind.what);
      const Refusal r = refusal_of(path, kTest);
      EXPECT_EQ(r.message, path + " is " + kind.is + ", not a test file: it was not read.");
      EXPECT_EQ(r.code, std::string(kind.is) == "a folder" ? EISDIR : EINVAL);
      EXPECT_THROW(platform::open_plain_file(path, kTest), platform::FileRefused);
    }
  }
}

// A plain file of up to the limit is read whole; one byte more is refused
// unread, as is a file that says it is empty but gives more than the limit
// while it is read (a file of the kernel's, through a link).
TEST(PlainFile, NothingBeyondWhatItsReaderTakesIsRead) {
  const std::string dir = home() + "/sizes/";
  const std::string whole = dir + "WHOLE.CDM", larger = dir + "LARGER.CDM", growing = dir + "GROWING.CDM";
  write_file(whole, std::string(kTest.bytes, 'x'));
  EXPECT_EQ(platform::read_bytes(whole, kTest).view(), std::string(kTest.bytes, 'x'));
  put_sparse(larger, kTest.bytes + 1);
  const std::string said = " is larger than a test file can be (at most 64 KB): it was not read.";
  const Refusal r = refusal_of(larger, kTest);
  EXPECT_EQ(r.code, EFBIG);
  EXPECT_EQ(r.message, larger + said);

  fs::create_symlink("/proc/self/maps", growing);
  const platform::ReadLimit small{64, "a test file"};
  ASSERT_EQ(platform::open_plain_file(growing, small).size(), 0u) << "the kernel's file says it is empty";
  EXPECT_EQ(refusal_of(growing, small).message, growing + " is larger than a test file can be (at most 64 bytes): it was not read.");

  // Read on from an open file: the limit holds there too.
  platform::PlainFile file = platform::open_plain_file(growing, small);
  char buffer[256];
  ptrdiff_t got = 0, n = 0;
  while ((n = file.read(buffer, sizeof buffer)) > 0) got += n;
  EXPECT_EQ(n, -1);
  EXPECT_EQ(errno, EFBIG);
  EXPECT_LE(got, 64);
}

// A file that is plain and within its limit, but larger than the memory
// the program can get: refused with a message, the program goes on.
TEST(PlainFile, NoMemoryForTheFileIsARefusal) {
  // Beyond the machine's memory, so that no allocator gives room for it
  // (the system's check on promised memory is on: mode 0 or 2).
  std::string mode;
  if (std::FILE* f = std::fopen("/proc/sys/vm/overcommit_memory", "r")) {
    char c = 0;
    if (std::fread(&c, 1, 1, f) == 1) mode = c;
    std::fclose(f);
  }
  if (mode != "0" && mode != "2") GTEST_SKIP() << "this system promises any memory asked for";
  const std::string path = home() + "/huge/PLATE.CDM";
  const uint64_t size = uint64_t{1} << 40;
  put_sparse(path, size);
  const Refusal r = refusal_of(path, {size, "a test file"});
  EXPECT_EQ(r.code, ENOMEM);
  EXPECT_EQ(r.message, "There is not enough memory to read " + path + " (1048576 MB): it was not read.");
}

// What a read says when it fails with an Error ("read" when it does not).
template <class Error>
std::string said_by(const std::function<void()>& read) {
  try {
    read();
  } catch (const Error& e) {
    return e.what();
  }
  return "read";
}

// The readers of the platform layer that open files themselves (the DXF
// reader, the speeds-and-feeds database, the key store, pictures) meet a
// pipe the same way: at once, with the message naming it.
TEST(PlainFile, EveryReaderOfThePlatformRefusesAPipe) {
  const std::string dir = home() + "/readers/";
  const auto& pipe = testing_support::not_plain_files()[0];
  struct Reader {
    const char* file;
    const char* kind;
    std::function<std::string(const std::string&)> read;  // what it says
  } readers[] = {
      {"PART.DXF", "a DXF file",
       [](const std::string& path) {
         platform::DxfReader r;
         EXPECT_FALSE(r.Read(path));
         return r.error();
       }},
      {"SpeedsFeeds.db", "a speeds-and-feeds database",
       [](const std::string& path) {
         return said_by<platform::SqliteError>([&] { platform::SqliteDatabase db(path); });
       }},
      {"Ferrowen.keys", "a key store",
       [](const std::string& path) {
         return said_by<platform::FileRefused>([&] { platform::KeyStore::load(path); });
       }},
      {"CAMPIC00.PCX", "a PCX picture",
       [](const std::string& path) { return said_by<platform::FileRefused>([&] { platform::read_pcx(path); }); }},
  };
  for (const Reader& reader : readers) {
    SCOPED_TRACE(reader.file);
    const std::string path = dir + reader.file;
    testing_support::put_not_plain(pipe, path);
    testing_support::Watchdog watchdog(std::string("reading ") + reader.file);
    EXPECT_EQ(reader.read(path), path + " is a pipe, not " + reader.kind + ": it was not read.");
  }
}

}  // namespace
