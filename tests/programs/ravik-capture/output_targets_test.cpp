// Where -o points decides how the picture is written, as cp and install
// decide: a device, a FIFO or standard output is written as it is (but a
// picture is not written onto a terminal, as gzip writes none), a link
// is followed, a file keeps what makes it that file (its mode, owner,
// group and other names) and is not replaced where the user may not write
// it; and no temporary file is left.
#include <gtest/gtest.h>

#include <endian.h>
#include <fcntl.h>
#include <linux/posix_acl.h>
#include <linux/posix_acl_xattr.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/programs/ravik-capture/capture_fixture.h"
#include "tests/support/files.h"
#include "tests/support/mount_namespace.h"

namespace {

namespace fs = std::filesystem;
using capture_test::Capture;
using ravik_test::Outcome;
using ravik_test::read_file;
using ravik_test::write_file;

// These arguments end each command here, so a still written to one target can be compared byte for
// byte with the still written to another.
const std::vector<std::string> SIGN = {"--start", "1", "電光"};
// No picture starts with these bytes, so a file that still holds them was not written.
const std::string OLD_BYTES = "what was there before";

// The file's bytes, or a word that no picture is, when there is none.
std::string bytes_of(const fs::path& file) { return fs::is_regular_file(file) ? read_file(file) : "(no file)"; }

// Uses lstat, so a link is reported as itself and not as what it points to. If the call fails, the
// test is marked failed and the zeroed struct comes back, which no S_IS... check accepts.
struct stat status_of(const fs::path& path)
{
    struct stat s {};
    EXPECT_EQ(::lstat(path.c_str(), &s), 0) << path;
    return s;
}

// A socket bound to path, open while this lives.
class BoundSocket {
public:
    // The socket is bound but never listens: the tests need only the name it leaves in the folder,
    // which open(2) refuses with ENXIO.
    explicit BoundSocket(const fs::path& path) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // Copies one byte less than sun_path holds; the zeroed address supplies the terminating
        // null.
        path.string().copy(address.sun_path, sizeof address.sun_path - 1);
        EXPECT_EQ(::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << path;
    }
    // Closing the descriptor does not unlink the name, so the socket's entry stays in the folder.
    ~BoundSocket() { ::close(fd_); }
    // A copy would close the same descriptor a second time.
    BoundSocket(const BoundSocket&) = delete;
    BoundSocket& operator=(const BoundSocket&) = delete;

private:
    int fd_;
};

// Runs a table of targets. For each one, make prepares a fresh folder and names the output, the
// program runs in that folder, its status and standard error are compared, and check then looks at
// what is left there. The lambdas capture locals of this test by reference, so those have to be
// declared before the table and outlive the loop at the end.
TEST_F(Capture, WhatThePathNamesIsWrittenAsItIsAndKeepsWhatMakesItThatFile)
{
    // Root passes over permission bits, so the cases that expect those bits to bind drop every
    // capability when the test runs as root.
    const bool root = ::geteuid() == 0;
    // The reference is written to a name that does not exist yet, the plainest case, and the other
    // stills are held against its bytes.
    const fs::path reference = folder_ / "reference.png";
    std::vector<std::string> plain{"-o", reference.string()};
    plain.insert(plain.end(), SIGN.begin(), SIGN.end());
    ASSERT_EQ(run(plain).status, 0);
    const std::string picture = read_file(reference);

    // 251 + 4 = 255 bytes, so a temporary name made by lengthening this one would be refused with
    // ENAMETOOLONG.
    const std::string longest_name = std::string(251, 'n').append(".png");
    int reader = -1;  // of the FIFO, open before the capture starts
    // Filled by the socket case's make and emptied at the end of each turn of the loop, so the
    // socket stays open while the program runs.
    std::optional<BoundSocket> socket;
    // One row of the table: how to set up the target, what the run must report, and what must hold
    // afterwards.
    struct Target {
        const char* what;
        // Makes what -o names in the folder; gives the -o argument.
        std::function<std::string(const fs::path& in)> make;
        int status;
        // Empty means that standard error must be empty too, without even the program's name.
        std::string says;  // standard error after "ravik-capture: "
        std::function<void(const fs::path& in, const Outcome&)> check;
        // Placed between the -o argument and the sign. Targets whose names have no extension to
        // tell the format, such as the FIFO, give --format here.
        std::vector<std::string> options = {};
        // How the shell runs it, "$@" being the program and its arguments.
        std::string script = "exec \"$@\"";
    };
    // The names that make returns are relative, and the error messages repeat them as given. They
    // resolve in the case's own folder, where the shell runs.
    std::vector<Target> targets = {
        {"a device, through a link",
         [](const fs::path& in) {
             fs::create_symlink("/dev/null", in / "null.png");
             return "null.png";
         },
         0, "",
         [](const fs::path& in, const Outcome&) {
             EXPECT_TRUE(fs::is_symlink(in / "null.png"));
             // When root runs this, a rename onto the link's target would leave a regular file at
             // /dev/null, for the whole system.
             EXPECT_TRUE(S_ISCHR(status_of("/dev/null").st_mode));
         }},
        {"a full device, through a link",
         [](const fs::path& in) {
             // Each write to /dev/full fails with ENOSPC, so this is an output that opens well and
             // then cannot take the picture.
             fs::create_symlink("/dev/full", in / "full.png");
             return "full.png";
         },
         1, "cannot write full.png: No space left on device\n",
         [](const fs::path& in, const Outcome&) { EXPECT_TRUE(fs::is_symlink(in / "full.png")); }},
        {"a FIFO with a reader",
         [&](const fs::path& in) {
             EXPECT_EQ(::mkfifo((in / "fifo").c_str(), 0600), 0);
             // With O_NONBLOCK a read-only open of a FIFO returns at once, though no writer is
             // there yet. Having a reader in place, the program's own open does not block. Nothing
             // drains the FIFO until check runs, so the picture has to fit in the pipe's buffer.
             reader = ::open((in / "fifo").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
             return "fifo";
         },
         0,
         "",
         [&](const fs::path& in, const Outcome&) {
             EXPECT_TRUE(S_ISFIFO(status_of(in / "fifo").st_mode));
             // One byte more than the picture, so that surplus output would make the string read
             // longer and fail the comparison.
             std::string read(picture.size() + 1, '\0');
             const ssize_t n = ::read(reader, read.data(), read.size());
             ::close(reader);
             // A failed read gives n < 0 and counts as no bytes, which does not equal the picture;
             // it must not reach the cast, where -1 would become a huge length.
             EXPECT_EQ(read.substr(0, n < 0 ? 0 : static_cast<std::size_t>(n)), picture);
         },
         {"--format", "png"}},
        {"a socket",
         [&](const fs::path& in) {
             socket.emplace(in / "socket");
             return "socket";
         },
         1,
         "cannot write socket: No such device or address\n",
         [](const fs::path& in, const Outcome&) { EXPECT_TRUE(S_ISSOCK(status_of(in / "socket").st_mode)); },
         {"--format", "png"}},
        {"a link to a file",
         [](const fs::path& in) {
             write_file(in / "file.png", OLD_BYTES);
             // The link's text is relative, so it resolves from the folder that holds the link.
             fs::create_symlink("file.png", in / "link.png");
             return "link.png";
         },
         0, "",
         [&](const fs::path& in, const Outcome&) {
             EXPECT_TRUE(fs::is_symlink(in / "link.png"));
             EXPECT_EQ(bytes_of(in / "file.png"), picture);
         }},
        {"a link to a file not there yet",
         [](const fs::path& in) {
             // The link dangles at first. The picture has to appear under the name it points to,
             // with the link itself left in place.
             fs::create_symlink("new.png", in / "link.png");
             return "link.png";
         },
         0, "",
         [&](const fs::path& in, const Outcome&) {
             EXPECT_TRUE(fs::is_symlink(in / "link.png"));
             EXPECT_EQ(bytes_of(in / "new.png"), picture);
         }},
        {"a file with two names",
         [](const fs::path& in) {
             write_file(in / "one.png", OLD_BYTES);
             // Renaming a new file over one.png would part the two names and leave the old bytes
             // under two.png, so this file has to be written in place.
             fs::create_hard_link(in / "one.png", in / "two.png");
             return "one.png";
         },
         0, "",
         [&](const fs::path& in, const Outcome&) {
             EXPECT_TRUE(fs::equivalent(in / "one.png", in / "two.png"));
             EXPECT_EQ(bytes_of(in / "two.png"), picture);
         }},
        {"a file the user may not write, in a folder anyone may",
         [](const fs::path& in) {
             write_file(in / "read-only.png", OLD_BYTES);
             fs::permissions(in / "read-only.png", fs::perms(0444));
             // In a folder open to all, a rename over the file would succeed whatever the file's
             // own mode. The refusal therefore has to come from looking at the file's permissions.
             fs::permissions(in, fs::perms(0777));
             return "read-only.png";
         },
         1,
         "cannot write read-only.png: Permission denied\n",
         [](const fs::path& in, const Outcome&) {
             EXPECT_EQ(bytes_of(in / "read-only.png"), OLD_BYTES);
             // The mask 07777 keeps the permission, set-ID and sticky bits and drops the file type
             // that st_mode also holds.
             EXPECT_EQ(status_of(in / "read-only.png").st_mode & 07777, 0444u);
         },
         {},
         // Root may write any file; root without its capabilities may not.
         root ? "exec setpriv --bounding-set=-all --inh-caps=-all \"$@\"" : "exec \"$@\""},
        {"standard output", [](const fs::path&) { return "-"; }, 0, "",
         [&](const fs::path& in, const Outcome& o) {
             EXPECT_EQ(o.output, picture);
             // A lone dash means standard output and must not be taken as a file name.
             EXPECT_FALSE(fs::exists(in / "-"));
         }},
        {"standard output, a GIF",
         [](const fs::path&) { return "-"; },
         0,
         "",
         [](const fs::path& in, const Outcome& o) {
             // There is no reference GIF in this test, so only the signature at the start is
             // checked.
             EXPECT_TRUE(o.output.starts_with("GIF89a"));
             EXPECT_FALSE(fs::exists(in / "-"));
         },
         {"--format", "gif", "--frames", "2"}},
        {"standard output on a full device",
         [](const fs::path&) { return "-"; },
         1,
         "cannot write standard output: No space left on device\n",
         [](const fs::path& in, const Outcome&) { EXPECT_FALSE(fs::exists(in / "-")); },
         {},
         "exec \"$@\" > /dev/full"},
        {"a name of 255 bytes, the most a file system takes", [&](const fs::path&) { return longest_name; }, 0, "",
         [&](const fs::path& in, const Outcome&) { EXPECT_EQ(bytes_of(in / longest_name), picture); }},
    };
    // Only its owner may read it; anyone may run it.
    for (const fs::perms mode : {fs::perms(0600), fs::perms(0755)}) {
        // The mode is captured by value, because the loop variable is gone by the time these
        // lambdas run.
        targets.push_back({"a file of its own mode",
                           [mode](const fs::path& in) {
                               write_file(in / "mode.png", OLD_BYTES);
                               fs::permissions(in / "mode.png", mode);
                               return "mode.png";
                           },
                           0, "",
                           [&, mode](const fs::path& in, const Outcome&) {
                               EXPECT_EQ(status_of(in / "mode.png").st_mode & 07777, static_cast<mode_t>(mode));
                               EXPECT_EQ(bytes_of(in / "mode.png"), picture);
                           }});
    }
    // A file rewritten in place stays the same file.
    ino_t inode = 0;
    // One variable serves several cases: make records the inode and check compares it in the same
    // turn of the loop, before another case's make can overwrite it.
    const auto remember = [&inode](const fs::path& file) { inode = status_of(file).st_ino; };
    targets.push_back({"a file the user may write, in a folder they may not",
                       [&](const fs::path& in) {
                           write_file(in / "mine.png", OLD_BYTES);
                           fs::permissions(in / "mine.png", fs::perms(0644));
                           remember(in / "mine.png");
                           // This comes last, since nothing can be created in the folder
                           // afterwards. It rules out a temporary file beside the target, which
                           // leaves only writing into the existing file.
                           fs::permissions(in, fs::perms(0555));
                           return "mine.png";
                       },
                       0,
                       "",
                       [&](const fs::path& in, const Outcome&) {
                           // Gives the owner write permission on the folder again, without which
                           // an ordinary user could not remove the file in it.
                           fs::permissions(in, fs::perms(0755));
                           const struct stat s = status_of(in / "mine.png");
                           // A file renamed into place would bring its own inode, so an equal
                           // number shows that the old file was rewritten.
                           EXPECT_EQ(s.st_ino, inode);
                           EXPECT_EQ(s.st_mode & 07777, 0644u);
                           EXPECT_EQ(bytes_of(in / "mine.png"), picture);
                       },
                       {},
                       root ? "exec setpriv --bounding-set=-all --inh-caps=-all \"$@\"" : "exec \"$@\""});
    // Giving files to other users and running as one of them both need root.
    if (root) {
        // Another user, who may come into the test's folder, writes in a
        // folder of root's.
        const std::string as_them = "exec setpriv --reuid=4321 --regid=8765 --clear-groups \"$@\"";
        // User 4321 needs search permission on this folder to reach the case folders inside it.
        fs::permissions(folder_.path(), fs::perms(0755));
        // The two rows differ in what lets user 4321 write: ownership with 0644 in the first, the
        // bits for others in 0666 in the second.
        struct Theirs {
            const char* what;
            uid_t owner;
            gid_t group;
            mode_t mode;
        } theirs[] = {
            {"their own file in root's folder, written by them", 4321, 8765, 0644},
            {"root's file anyone may write, in root's folder, written by another user", 0, 0, 0666},
        };
        for (const Theirs& t : theirs) {
            // Here t is copied into the lambdas, because the array it refers to ends with this
            // block while the targets run after it.
            targets.push_back({t.what,
                               [&, t](const fs::path& in) {
                                   write_file(in / "theirs.png", OLD_BYTES);
                                   EXPECT_EQ(::chown((in / "theirs.png").c_str(), t.owner, t.group), 0);
                                   fs::permissions(in / "theirs.png", fs::perms(t.mode));
                                   remember(in / "theirs.png");
                                   return "theirs.png";
                               },
                               0,
                               "",
                               [&, t](const fs::path& in, const Outcome&) {
                                   const struct stat s = status_of(in / "theirs.png");
                                   EXPECT_EQ(s.st_ino, inode);
                                   EXPECT_EQ(s.st_uid, t.owner);
                                   EXPECT_EQ(s.st_gid, t.group);
                                   EXPECT_EQ(s.st_mode & 07777, t.mode);
                                   EXPECT_EQ(bytes_of(in / "theirs.png"), picture);
                               },
                               {},
                               as_them});
        }
        // The inode is not compared here, as root may put a new file in place of the old one. What
        // has to carry over is the owner, the group and the mode.
        targets.push_back({"another user's file, written by root",
                           [](const fs::path& in) {
                               write_file(in / "theirs.png", OLD_BYTES);
                               fs::permissions(in / "theirs.png", fs::perms(0640));
                               EXPECT_EQ(::chown((in / "theirs.png").c_str(), 4321, 8765), 0);
                               return "theirs.png";
                           },
                           0, "",
                           [&](const fs::path& in, const Outcome&) {
                               const struct stat s = status_of(in / "theirs.png");
                               EXPECT_EQ(s.st_uid, 4321u);
                               EXPECT_EQ(s.st_gid, 8765u);
                               EXPECT_EQ(s.st_mode & 07777, 0640u);
                               EXPECT_EQ(bytes_of(in / "theirs.png"), picture);
                           }});
    }

    int number = 0;
    for (const Target& t : targets) {
        SCOPED_TRACE(t.what);
        // Names such as link.png and theirs.png occur in more than one case, so each case gets its
        // own folder, from target-1 on.
        const fs::path in = folder_ / ("target-" + std::to_string(++number));
        ASSERT_TRUE(fs::create_directory(in));
        // Calling make here also sets up the folder, so it has to happen before the program runs.
        std::vector<std::string> args{"-o", t.make(in)};
        args.insert(args.end(), t.options.begin(), t.options.end());
        args.insert(args.end(), SIGN.begin(), SIGN.end());
        const Outcome o = ravik_test::run(command(args, in_shell(t.script, in.string())));
        EXPECT_EQ(o.status, t.status) << o.errors;
        EXPECT_EQ(o.errors, t.says.empty() ? "" : "ravik-capture: " + t.says);
        // Has to run before the next case's make, since check reads state that the cases share,
        // such as the inode.
        t.check(in, o);
        for (const auto& entry : fs::directory_iterator(in)) {
            // A leading dot is what marks a leftover temporary file; none of the targets has such
            // a name.
            EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << "left behind: " << entry.path();
        }
        // Closes the socket of the case that made one; for the others it does nothing.
        socket.reset();
    }
}

TEST_F(Capture, StandardOutputOnATerminalIsRefusedAndNothingIsWrittenThere)
{
    // Once with the format left to the program and once as a GIF, since the refusal must not
    // depend on the format.
    for (const std::vector<std::string>& format : {std::vector<std::string>{}, {"--format", "gif"}}) {
        SCOPED_TRACE(testing::PrintToString(format));
        std::vector<std::string> args{"-o", "-"};
        args.insert(args.end(), format.begin(), format.end());
        args.insert(args.end(), SIGN.begin(), SIGN.end());
        ravik_test::Command on_terminal = command(args);
        // What the terminal shows comes back as the run's output. Comparing all of it with the
        // message below therefore also shows that no byte of a picture got there.
        on_terminal.input = ravik_test::Terminal{};
        const Outcome o = ravik_test::run(on_terminal);
        EXPECT_EQ(o.status, 1);
        // All the terminal shows, with its own line end.
        EXPECT_EQ(o.output,
                  "ravik-capture: a picture is not written to a terminal: redirect standard output, or give -o "
                  "FILE\r\n");
    }
}

// No temporary file left in the folder.
void expect_nothing_hidden_in(const fs::path& folder)
{
    for (const auto& entry : fs::directory_iterator(folder)) {
        EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << "left behind: " << entry.path();
    }
}

TEST_F(Capture, AFileMountedOnItsOwnIsRewrittenWhereItIsMounted)
{
    // As docker -v FILE:FILE mounts one: its name is a mount point, which
    // rename(2) will not replace (EBUSY).
    if (!ravik_test::private_mounts_allowed()) {
        GTEST_SKIP() << "no mount namespace here, so no file mounted on its own";
    }
    std::vector<std::string> args{"-o", in_folder("reference.png")};
    args.insert(args.end(), SIGN.begin(), SIGN.end());
    ASSERT_EQ(run(args).status, 0);
    const std::string picture = read_file(folder_ / "reference.png");
    // Both files start with the same old bytes, so afterwards the contents tell which of the two
    // was written.
    write_file(folder_ / "sign.png", OLD_BYTES);
    write_file(folder_ / "mounted.png", OLD_BYTES);
    // Element 1 is the value after -o, so the same arguments now name another file.
    args[1] = in_folder("sign.png");
    const Outcome o =
        ravik_test::run(command(args, ravik_test::with_file_over(folder_ / "sign.png", folder_ / "mounted.png")));
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.errors, "");
    EXPECT_EQ(bytes_of(folder_ / "mounted.png"), picture);
    // The mount exists only in the program's own namespace, so from here sign.png is the file
    // underneath it.
    EXPECT_EQ(bytes_of(folder_ / "sign.png"), OLD_BYTES) << "the file under the mount is written";
    expect_nothing_hidden_in(folder_.path());
}

TEST_F(Capture, AFileThatCannotBeRenamedOverIsRewrittenInPlace)
{
    // Some file systems refuse a rename with EXDEV, as across two of them.
    if (!tampering_allowed()) {
        GTEST_SKIP() << "needs strace, to make the rename fail";
    }
    std::vector<std::string> args{"-o", in_folder("reference.png")};
    args.insert(args.end(), SIGN.begin(), SIGN.end());
    ASSERT_EQ(run(args).status, 0);
    const std::string picture = read_file(folder_ / "reference.png");
    write_file(folder_ / "sign.png", OLD_BYTES);
    // Taken before the run, to show afterwards that the name still belongs to the same file.
    const ino_t inode = status_of(folder_ / "sign.png").st_ino;
    args[1] = in_folder("sign.png");
    // All three system calls are made to fail, so it does not matter which one the C library uses
    // for a rename.
    const Outcome o = ravik_test::run(command(args, tampering("rename,renameat,renameat2:error=EXDEV")));
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.errors, "");
    EXPECT_EQ(bytes_of(folder_ / "sign.png"), picture);
    EXPECT_EQ(status_of(folder_ / "sign.png").st_ino, inode);
    // A temporary file written before the refused rename has to be removed as well.
    expect_nothing_hidden_in(folder_.path());
}

// A POSIX ACL as the kernel keeps it in system.posix_acl_access or
// system.posix_acl_default: a version, then each entry's tag, permissions
// and ID, in the order of their tags.
struct AclEntry {
    std::uint16_t tag;
    std::uint16_t permissions;
    // Only entries for a named user or group carry an ID; the others keep this default, -1 cast to
    // 32 bits with all of them set.
    std::uint32_t id = static_cast<std::uint32_t>(ACL_UNDEFINED_ID);
};

// Writes the entries in the order given, so the caller has to list them by tag. The result is 4
// bytes of version and 8 for each entry: the five entries used below make 4 + 5 * 8 = 44 bytes.
std::string acl_bytes(std::initializer_list<AclEntry> entries)
{
    std::string bytes;
    // Appends the value's own bytes, so its type decides the width: 2 bytes from htole16 and 4
    // from htole32.
    const auto append = [&bytes](const auto& value) {
        bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
    };
    // The attribute is little-endian on every machine, hence the conversions.
    append(htole32(POSIX_ACL_XATTR_VERSION));
    for (const AclEntry& e : entries) {
        append(htole16(e.tag));
        append(htole16(e.permissions));
        append(htole32(e.id));
    }
    return bytes;
}

// The file's attribute of that name, or nothing.
std::optional<std::string> attribute(const fs::path& file, const char* name)
{
    // Ample for the values set here. A longer one would make getxattr fail with ERANGE and would
    // look like a missing attribute.
    std::string value(4096, '\0');
    const ssize_t size = ::getxattr(file.c_str(), name, value.data(), value.size());
    if (size < 0) {
        return std::nullopt;
    }
    // An attribute of size 0 comes back as an empty string, which is distinct from nullopt.
    value.resize(static_cast<std::size_t>(size));
    return value;
}

// Checks both directions: what the old file had must survive its replacement, and what the folder
// would give a new file must not stick to it.
TEST_F(Capture, AReplacedFileKeepsItsAclAndUserAttributesAndGainsNoOther)
{
    constexpr char ACCESS_ACL[] = "system.posix_acl_access";
    constexpr char DEFAULT_ACL[] = "system.posix_acl_default";
    constexpr char COMMENT[] = "user.comment";
    constexpr std::uint32_t READER = 4321;
    // The owner may read and write, one more user may read, nobody else
    // may: mode 0640, the group's bits showing the mask.
    const std::string acl = acl_bytes({{ACL_USER_OBJ, ACL_READ | ACL_WRITE},
                                       {ACL_USER, ACL_READ, READER},
                                       {ACL_GROUP_OBJ, 0},
                                       {ACL_MASK, ACL_READ},
                                       {ACL_OTHER, 0}});
    const std::string comment = "the lobby's sign";
    // What a folder gives each new file in it: another user who may write.
    const std::string folder_default = acl_bytes({{ACL_USER_OBJ, ACL_READ | ACL_WRITE | ACL_EXECUTE},
                                                  {ACL_USER, ACL_READ | ACL_WRITE | ACL_EXECUTE, READER},
                                                  {ACL_GROUP_OBJ, ACL_READ | ACL_EXECUTE},
                                                  {ACL_MASK, ACL_READ | ACL_WRITE | ACL_EXECUTE},
                                                  {ACL_OTHER, ACL_READ | ACL_EXECUTE}});
    const fs::path with = folder_ / "with";
    const fs::path without = folder_ / "without";
    ASSERT_TRUE(fs::create_directory(with));
    ASSERT_TRUE(fs::create_directory(without));
    write_file(with / "sign.png", OLD_BYTES);
    // Written before the folder gets its default ACL, which applies only to files created later,
    // so this file starts without an ACL.
    write_file(without / "sign.png", OLD_BYTES);
    // Sets the mode outright, so the expected 0644 does not depend on the umask.
    fs::permissions(without / "sign.png", fs::perms(0644));
    // The chain stops at the first call that fails, so errno in the message belongs to that call.
    if (::setxattr((with / "sign.png").c_str(), ACCESS_ACL, acl.data(), acl.size(), 0) != 0 ||
        ::setxattr((with / "sign.png").c_str(), COMMENT, comment.data(), comment.size(), 0) != 0 ||
        ::setxattr(without.c_str(), DEFAULT_ACL, folder_default.data(), folder_default.size(), 0) != 0) {
        GTEST_SKIP() << "the file system here keeps no ACLs or user attributes: " << std::strerror(errno);
    }
    // An expectation of nullopt means that the attribute must be absent, not merely empty.
    struct Case {
        const char* what;
        fs::path file;
        std::optional<std::string> acl;
        std::optional<std::string> comment;
        mode_t mode;
    } cases[] = {
        {"a file with an ACL and a user attribute", with / "sign.png", acl, comment, 0640},
        {"a file with neither, in a folder whose default ACL gives new files one", without / "sign.png", std::nullopt,
         std::nullopt, 0644},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args{"-o", c.file.string()};
        args.insert(args.end(), SIGN.begin(), SIGN.end());
        const Outcome o = run(args);
        EXPECT_EQ(o.status, 0) << o.errors;
        // Shows only that the file was written at all, without which the checks below would pass
        // on an untouched file.
        EXPECT_NE(bytes_of(c.file), OLD_BYTES);
        EXPECT_EQ(attribute(c.file, ACCESS_ACL), c.acl);
        EXPECT_EQ(attribute(c.file, COMMENT), c.comment);
        // With an ACL in place the group bits show the mask: 6 for the owner, 4 from the mask and
        // 0 for others make the first case's 0640.
        EXPECT_EQ(status_of(c.file).st_mode & 07777, c.mode);
    }
}

}  // namespace
