// wsc-virtual-reader MOUNTPOINT [options]: the virtual reader as a FUSE 3
// file system, so the real program reaches it through the real host layer.
//
// Every file is direct I/O: no page cache between the program and the
// reader, as a real reader's drive is read with host caching off. The mount
// source is the volume label and the subtype "wsc-virtual-reader", which
// the Linux host layer takes for a removable drive; ".windows-label" gives
// Wine the label. CMD.CMD is handed to the reader at flush (the caller's
// close), not at release, which the kernel sends after close has returned.
// While the reader restarts after a reboot, its three files are not there.
//
// The trace (--trace FILE) gets one line per decoded command, per read of
// the reply or window file and per look-up or open of one of the reader's
// files refused while the reader restarts,
// each ending with the calling thread's id, in the order the reader saw
// them:
//   <class> <opcode> <address> <length> <value> <tid>      (hex but length, tid)
//   R <file> <offset> <count> <tid>                          (offset hex)
//   X <file> <tid>                                 (looked up or opened while restarting)
#define FUSE_USE_VERSION 31

#include "mount_options.h"
#include "virtual_reader.h"

#include <fuse.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

constexpr const char *kLabelFile = ".windows-label";

struct Mount {
    std::unique_ptr<VirtualReader> reader;
    std::string label;
    std::string trace_path;
    size_t traced = 0; // trace entries written to trace_path so far
};

Mount *mount_data()
{
    return static_cast<Mount *>(fuse_get_context()->private_data);
}

// A written CMD.CMD not yet handed over.
struct CommandHandle {
    std::vector<uint8_t> content;
    bool dirty = false;
};

enum class Node { Root, Label, Command, Reply, Window, None };

Node node_of(const char *path)
{
    if (std::strcmp(path, "/") == 0)
        return Node::Root;
    if (path[0] != '/')
        return Node::None;
    if (std::strcmp(path + 1, kLabelFile) == 0)
        return Node::Label;
    const std::optional<ReaderFile> f = reader_file_named(path + 1);
    if (!f)
        return Node::None;
    switch (*f) {
    case ReaderFile::Command:
        return Node::Command;
    case ReaderFile::Reply:
        return Node::Reply;
    case ReaderFile::Window:
        return Node::Window;
    }
    return Node::None;
}

ReaderFile file_of(Node node)
{
    return node == Node::Command ? ReaderFile::Command
           : node == Node::Reply ? ReaderFile::Reply
                                 : ReaderFile::Window;
}

CommandHandle *command_handle(fuse_file_info *fi)
{
    return reinterpret_cast<CommandHandle *>(fi->fh);
}

// The thread that made the file system call.
long caller()
{
    return long(fuse_get_context()->pid);
}

// Appends one line to the trace, when there is one.
void trace_line(const Mount &m, const std::string &line)
{
    if (m.trace_path.empty())
        return;
    if (FILE *out = std::fopen(m.trace_path.c_str(), "a")) {
        std::fputs((line + "\n").c_str(), out);
        std::fclose(out);
    }
}

// Appends the commands decoded since the last call: class, opcode, address,
// length, value, and the thread that sent them.
void write_trace(Mount &m)
{
    const std::vector<TraceEntry> trace = m.reader->trace();
    for (size_t i = m.traced; i < trace.size(); ++i) {
        char line[80];
        std::snprintf(line, sizeof line, "%02X %02X %08X %u %04X %ld", trace[i].klass,
                      trace[i].opcode, trace[i].address, trace[i].length, trace[i].value, caller());
        trace_line(m, line);
    }
    m.traced = trace.size();
}

// Whether the reader's own file `node` is there now (not while it restarts).
bool reader_file_there(const Mount &m, Node node)
{
    return node == Node::Label || !m.reader->restarting();
}

void hand_over(CommandHandle *h)
{
    if (h && h->dirty) {
        Mount &m = *mount_data();
        m.reader->command_file_closed(h->content);
        h->dirty = false;
        write_trace(m);
    }
}

int vr_getattr(const char *path, struct stat *st, fuse_file_info *)
{
    std::memset(st, 0, sizeof *st);
    Mount *m = mount_data();
    const Node node = node_of(path);
    if (node == Node::None)
        return -ENOENT;
    if (node == Node::Root) {
        st->st_mode = S_IFDIR | 0755;
        st->st_nlink = 2;
        return 0;
    }
    if (!reader_file_there(*m, node)) {
        trace_line(*m, std::string("X ") + (path + 1) + " " + std::to_string(caller()));
        return -ENOENT;
    }
    if (!m->reader->plugged())
        return -EIO;
    st->st_nlink = 1;
    st->st_mode = S_IFREG | (node == Node::Command ? 0666 : 0444);
    st->st_size =
        node == Node::Label ? off_t(m->label.size()) : off_t(m->reader->file_size(file_of(node)));
    return 0;
}

int vr_readdir(const char *path, void *buf, fuse_fill_dir_t fill, off_t, fuse_file_info *,
               fuse_readdir_flags)
{
    if (node_of(path) != Node::Root)
        return -ENOENT;
    fill(buf, ".", nullptr, 0, fuse_fill_dir_flags(0));
    fill(buf, "..", nullptr, 0, fuse_fill_dir_flags(0));
    fill(buf, kLabelFile, nullptr, 0, fuse_fill_dir_flags(0));
    if (mount_data()->reader->restarting())
        return 0;
    for (ReaderFile f : {ReaderFile::Command, ReaderFile::Reply, ReaderFile::Window})
        fill(buf, reader_file_name(f), nullptr, 0, fuse_fill_dir_flags(0));
    return 0;
}

int vr_open(const char *path, fuse_file_info *fi)
{
    Mount &m = *mount_data();
    VirtualReader &reader = *m.reader;
    const Node node = node_of(path);
    if (node == Node::None || node == Node::Root)
        return -ENOENT;
    if (!reader_file_there(m, node)) {
        trace_line(m, std::string("X ") + (path + 1) + " " + std::to_string(caller()));
        return -ENOENT;
    }
    if (!reader.plugged())
        return -EIO;
    fi->direct_io = 1;
    fi->keep_cache = 0;
    fi->fh = 0;
    if ((fi->flags & O_ACCMODE) == O_RDONLY) {
        // Nothing to hand over at close: spare the caller a FLUSH round trip.
        fi->noflush = 1;
        return 0;
    }
    if (node != Node::Command)
        return -EACCES;
    if (!reader.create_command_file())
        return -EACCES;
    fi->fh = reinterpret_cast<uint64_t>(new CommandHandle);
    return 0;
}

int vr_create(const char *path, mode_t, fuse_file_info *fi)
{
    return node_of(path) == Node::Command ? vr_open(path, fi) : -EACCES;
}

int vr_truncate(const char *path, off_t size, fuse_file_info *fi)
{
    if (node_of(path) != Node::Command)
        return -EACCES;
    if (CommandHandle *h = fi ? command_handle(fi) : nullptr) {
        h->content.resize(size_t(size));
        h->dirty = true;
    }
    return 0;
}

int vr_read(const char *path, char *buf, size_t size, off_t offset, fuse_file_info *)
{
    Mount *m = mount_data();
    const Node node = node_of(path);
    if (node == Node::Label) {
        if (size_t(offset) >= m->label.size())
            return 0;
        const size_t n = std::min(size, m->label.size() - size_t(offset));
        std::memcpy(buf, m->label.data() + offset, n);
        return int(n);
    }
    if (node == Node::None || node == Node::Root)
        return -ENOENT;
    char line[80];
    std::snprintf(line, sizeof line, "R %s %08llX %zu %ld", path + 1,
                  static_cast<unsigned long long>(offset), size, caller());
    trace_line(*m, line);
    const int64_t n =
        m->reader->read(file_of(node), uint64_t(offset), reinterpret_cast<uint8_t *>(buf), size);
    return n < 0 ? -EIO : int(n);
}

int vr_write(const char *, const char *buf, size_t size, off_t offset, fuse_file_info *fi)
{
    CommandHandle *h = command_handle(fi);
    if (!h)
        return -EBADF;
    if (!mount_data()->reader->plugged())
        return -EIO;
    if (h->content.size() < size_t(offset) + size)
        h->content.resize(size_t(offset) + size);
    std::memcpy(h->content.data() + offset, buf, size);
    h->dirty = true;
    return int(size);
}

int vr_flush(const char *, fuse_file_info *fi)
{
    hand_over(command_handle(fi));
    return 0;
}

int vr_release(const char *, fuse_file_info *fi)
{
    CommandHandle *h = command_handle(fi);
    hand_over(h);
    delete h;
    return 0;
}

fuse_operations operations()
{
    fuse_operations ops{};
    ops.getattr = vr_getattr;
    ops.readdir = vr_readdir;
    ops.open = vr_open;
    ops.create = vr_create;
    ops.truncate = vr_truncate;
    ops.read = vr_read;
    ops.write = vr_write;
    ops.flush = vr_flush;
    ops.release = vr_release;
    return ops;
}

} // namespace

int main(int argc, char **argv)
{
    MountOptions options;
    std::string error;
    if (!parse_mount_options(argc, argv, options, error)) {
        std::fprintf(stderr, "wsc-virtual-reader: %s\n%s", error.c_str(), kMountUsage);
        return 2;
    }
    if (options.help) {
        std::fputs(kMountUsage, stdout);
        return 0;
    }
    Mount mount{
        std::make_unique<VirtualReader>(options.reader, std::make_shared<SteadyReaderClock>()),
        options.label, options.trace_path};
    // Foreground and single-threaded: the reader handles one request at a time.
    const std::string fuse_options =
        "fsname=" + options.label + ",subtype=wsc-virtual-reader,default_permissions";
    std::vector<std::string> args = {argv[0], "-f", "-s", "-o", fuse_options, options.mount_point};
    std::vector<char *> fuse_argv;
    for (std::string &a : args)
        fuse_argv.push_back(a.data());
    const fuse_operations ops = operations();
    return fuse_main(int(fuse_argv.size()), fuse_argv.data(), &ops, &mount);
}
