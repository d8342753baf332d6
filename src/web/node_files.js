// The node runner's files: each file call of the C library goes straight to the operating system
// through node's fs module, on the process's real descriptors and paths, so that the program's
// own file code (outputs written whole, links, FIFOs, /dev/stdout, the key script on standard
// input, the checks that two names are one file) runs under node as it does natively, with the
// same results and the same errors. Nothing is emulated: there is no table of streams, no offset
// kept here, no permission check of its own. Calls the program never makes are left out.
//
// Linked with --js-library; these definitions replace emscripten's own file system calls.

mergeInto(LibraryManager.library, {
  $NodeFiles__deps: ['$ERRNO_CODES'],
  $NodeFiles__postset: 'NodeFiles.start();',
  $NodeFiles: {
    fs: null,
    closed: [false, false, false],

    // Node opens /dev/null (read-write) in the place of a standard descriptor that was closed
    // when it started; the program was given none, so those descriptors stay closed for it.
    start: function() {
      NodeFiles.fs = require('fs');
      var fs = NodeFiles.fs;
      var nothing = fs.statSync('/dev/null');
      for (var fd = 0; fd < 3; fd++) {
        try {
          var status = fs.fstatSync(fd);
          var flags = NodeFiles.statusFlags(fd);
          NodeFiles.closed[fd] = status.isCharacterDevice() && status.rdev === nothing.rdev &&
              (flags & {{{ cDefine('O_ACCMODE') }}}) === {{{ cDefine('O_RDWR') }}};
        } catch (e) {
          NodeFiles.closed[fd] = true;
        }
      }
    },

    // The errno value (the C library's numbering) of a failure node reports; anything else is a
    // fault of this layer and is thrown on.
    failure: function(e) {
      if (e && typeof e.code == 'string' && ERRNO_CODES[e.code] !== undefined) {
        return ERRNO_CODES[e.code];
      }
      throw e;
    },
    descriptor: function(fd) {
      if (fd >= 0 && fd < 3 && NodeFiles.closed[fd]) {
        var error = new Error('closed');
        error.code = 'EBADF';
        throw error;
      }
      return fd;
    },
    // A name of a closed standard descriptor (/dev/stdout, /dev/fd/1, /proc/self/fd/1) names
    // nothing, as it does natively, rather than the /dev/null that node put there: `path`, and
    // with `follow` each link it leads through, is looked at as the kernel would see it.
    refuseClosed: function(path, follow) {
      if (!NodeFiles.closed[0] && !NodeFiles.closed[1] && !NodeFiles.closed[2]) return path;
      var fs = NodeFiles.fs, paths = require('path');
      var current = path;
      for (var links = 0; links <= 40; links++) {
        var full;
        try {
          full = paths.join(fs.realpathSync(paths.dirname(current)), paths.basename(current));
        } catch (e) {
          return path;
        }
        var found = /^\/proc\/([0-9]+)\/fd\/([0-2])$/.exec(full);
        if (found && Number(found[1]) === process.pid && NodeFiles.closed[Number(found[2])]) {
          var error = new Error('closed');
          error.code = 'ENOENT';
          throw error;
        }
        if (!follow) return path;
        try {
          if (!fs.lstatSync(full).isSymbolicLink()) return path;
          current = paths.resolve(paths.dirname(full), fs.readlinkSync(full));
        } catch (e) {
          return path;
        }
      }
      return path;
    },
    // A descriptor's status flags (access mode, O_APPEND, O_NONBLOCK), as the kernel shows them.
    statusFlags: function(fd) {
      var info = NodeFiles.fs.readFileSync('/proc/self/fdinfo/' + fd, 'latin1');
      var found = /^flags:\s*([0-7]+)/m.exec(info);
      return found ? parseInt(found[1], 8) : 0;
    },
    // A path given relative to a folder's descriptor, as the *at calls take it.
    at: function(dirfd, path) {
      if (path[0] === '/' || dirfd === {{{ cDefine('AT_FDCWD') }}}) return path;
      return NodeFiles.fs.readlinkSync('/proc/self/fd/' + NodeFiles.descriptor(dirfd)) + '/' + path;
    },
    set64: function(address, value) {
      HEAPU32[address >> 2] = Number(BigInt.asUintN(32, value));
      HEAPU32[(address + 4) >> 2] = Number(BigInt.asUintN(32, value >> BigInt(32)));
    },
    writeStat: function(buf, st) {
      var set32 = function(offset, value) {
        HEAPU32[(buf + offset) >> 2] = Number(BigInt.asUintN(32, value));
      };
      set32({{{ C_STRUCTS.stat.st_dev }}}, st.dev);
      set32({{{ C_STRUCTS.stat.__st_dev_padding }}}, BigInt(0));
      set32({{{ C_STRUCTS.stat.__st_ino_truncated }}}, st.ino);
      set32({{{ C_STRUCTS.stat.st_mode }}}, st.mode);
      set32({{{ C_STRUCTS.stat.st_nlink }}}, st.nlink);
      set32({{{ C_STRUCTS.stat.st_uid }}}, st.uid);
      set32({{{ C_STRUCTS.stat.st_gid }}}, st.gid);
      set32({{{ C_STRUCTS.stat.st_rdev }}}, st.rdev);
      set32({{{ C_STRUCTS.stat.__st_rdev_padding }}}, BigInt(0));
      NodeFiles.set64(buf + {{{ C_STRUCTS.stat.st_size }}}, st.size);
      set32({{{ C_STRUCTS.stat.st_blksize }}}, st.blksize);
      set32({{{ C_STRUCTS.stat.st_blocks }}}, st.blocks);
      var billion = BigInt(1000000000);
      set32({{{ C_STRUCTS.stat.st_atim.tv_sec }}}, st.atimeNs / billion);
      set32({{{ C_STRUCTS.stat.st_atim.tv_nsec }}}, st.atimeNs % billion);
      set32({{{ C_STRUCTS.stat.st_mtim.tv_sec }}}, st.mtimeNs / billion);
      set32({{{ C_STRUCTS.stat.st_mtim.tv_nsec }}}, st.mtimeNs % billion);
      set32({{{ C_STRUCTS.stat.st_ctim.tv_sec }}}, st.ctimeNs / billion);
      set32({{{ C_STRUCTS.stat.st_ctim.tv_nsec }}}, st.ctimeNs % billion);
      NodeFiles.set64(buf + {{{ C_STRUCTS.stat.st_ino }}}, st.ino);
      return 0;
    },
    // Runs a call, giving its result or the negated errno value of its failure.
    call: function(work) {
      try {
        return work();
      } catch (e) {
        return -NodeFiles.failure(e);
      }
    },
    // Reads or writes (`move`: node's readSync or writeSync) the buffers of an iovec array at the
    // descriptor's own offset, up to the first that is not filled; the count goes to `pnum`.
    transfer: function(move, fd, iov, iovcnt, pnum) {
      var total = 0;
      var failed = NodeFiles.wasi(function() {
        for (var i = 0; i < iovcnt; i++) {
          var base = HEAPU32[(iov + i * 8) >> 2];
          var length = HEAPU32[(iov + i * 8 + 4) >> 2];
          var moved = move(NodeFiles.descriptor(fd), HEAPU8, base, length, null);
          total += moved;
          if (moved < length) break;
        }
      });
      if (failed && total === 0) return failed;
      HEAPU32[pnum >> 2] = total;
      return 0;
    },
    // The same for the WASI calls, which give 0 or the errno value itself.
    wasi: function(work) {
      try {
        work();
        return 0;
      } catch (e) {
        return NodeFiles.failure(e);
      }
    },
  },

  __syscall_open__deps: ['$NodeFiles'],
  __syscall_open: function(path, flags, varargs) {
    return NodeFiles.call(function() {
      var mode = varargs ? HEAP32[varargs >> 2] : 0;
      var name = NodeFiles.refuseClosed(UTF8ToString(path), !(flags & {{{ cDefine('O_NOFOLLOW') }}}));
      return NodeFiles.fs.openSync(name, flags, mode);
    });
  },
  __syscall_openat__deps: ['$NodeFiles'],
  __syscall_openat: function(dirfd, path, flags, varargs) {
    return NodeFiles.call(function() {
      var mode = varargs ? HEAP32[varargs >> 2] : 0;
      var name = NodeFiles.refuseClosed(NodeFiles.at(dirfd, UTF8ToString(path)),
          !(flags & {{{ cDefine('O_NOFOLLOW') }}}));
      return NodeFiles.fs.openSync(name, flags, mode);
    });
  },
  __syscall_stat64__deps: ['$NodeFiles'],
  __syscall_stat64: function(path, buf) {
    return NodeFiles.call(function() {
      return NodeFiles.writeStat(buf, NodeFiles.fs.statSync(NodeFiles.refuseClosed(UTF8ToString(path), true), {bigint: true}));
    });
  },
  __syscall_lstat64__deps: ['$NodeFiles'],
  __syscall_lstat64: function(path, buf) {
    return NodeFiles.call(function() {
      return NodeFiles.writeStat(buf, NodeFiles.fs.lstatSync(NodeFiles.refuseClosed(UTF8ToString(path), false),
          {bigint: true}));
    });
  },
  __syscall_fstat64__deps: ['$NodeFiles'],
  __syscall_fstat64: function(fd, buf) {
    return NodeFiles.call(function() {
      return NodeFiles.writeStat(buf,
          NodeFiles.fs.fstatSync(NodeFiles.descriptor(fd), {bigint: true}));
    });
  },
  __syscall_fstatat64__deps: ['$NodeFiles'],
  __syscall_fstatat64: function(dirfd, path, buf, flags) {
    return NodeFiles.call(function() {
      var nofollow = flags & {{{ cDefine('AT_SYMLINK_NOFOLLOW') }}};
      var name = NodeFiles.refuseClosed(NodeFiles.at(dirfd, UTF8ToString(path)), !nofollow);
      var st = nofollow ?
          NodeFiles.fs.lstatSync(name, {bigint: true}) : NodeFiles.fs.statSync(name, {bigint: true});
      return NodeFiles.writeStat(buf, st);
    });
  },
  __syscall_statfs64__deps: ['$NodeFiles'],
  __syscall_statfs64: function(path, size, buf) {
    return NodeFiles.call(function() {
      var st = NodeFiles.fs.statfsSync(NodeFiles.refuseClosed(UTF8ToString(path), true));
      HEAPU32[buf >> 2] = st.type;  // f_type, the first field
      HEAPU32[(buf + {{{ C_STRUCTS.statfs.f_bsize }}}) >> 2] = st.bsize;
      HEAPU32[(buf + {{{ C_STRUCTS.statfs.f_frsize }}}) >> 2] = st.bsize;
      NodeFiles.set64(buf + {{{ C_STRUCTS.statfs.f_blocks }}}, BigInt(st.blocks));
      NodeFiles.set64(buf + {{{ C_STRUCTS.statfs.f_bfree }}}, BigInt(st.bfree));
      NodeFiles.set64(buf + {{{ C_STRUCTS.statfs.f_bavail }}}, BigInt(st.bavail));
      NodeFiles.set64(buf + {{{ C_STRUCTS.statfs.f_files }}}, BigInt(st.files));
      NodeFiles.set64(buf + {{{ C_STRUCTS.statfs.f_ffree }}}, BigInt(st.ffree));
      HEAPU32[(buf + {{{ C_STRUCTS.statfs.f_namelen }}}) >> 2] = 255;
      return 0;
    });
  },
  __syscall_readlink__deps: ['$NodeFiles'],
  __syscall_readlink: function(path, buf, bufsize) {
    return NodeFiles.call(function() {
      var target = NodeFiles.fs.readlinkSync(NodeFiles.refuseClosed(UTF8ToString(path), false),
          {encoding: 'buffer'});
      var length = Math.min(target.length, bufsize);
      HEAPU8.set(target.subarray(0, length), buf);
      return length;
    });
  },
  __syscall_getcwd__deps: ['$NodeFiles'],
  __syscall_getcwd: function(buf, size) {
    var cwd = process.cwd();
    if (lengthBytesUTF8(cwd) + 1 > size) return -{{{ cDefine('ERANGE') }}};
    stringToUTF8(cwd, buf, size);
    return buf;
  },
  __syscall_faccessat__deps: ['$NodeFiles'],
  __syscall_faccessat: function(dirfd, path, amode, flags) {
    return NodeFiles.call(function() {
      NodeFiles.fs.accessSync(
          NodeFiles.refuseClosed(NodeFiles.at(dirfd, UTF8ToString(path)), true), amode);
      return 0;
    });
  },
  __syscall_fcntl64__deps: ['$NodeFiles'],
  __syscall_fcntl64: function(fd, cmd, varargs) {
    return NodeFiles.call(function() {
      NodeFiles.fs.fstatSync(NodeFiles.descriptor(fd));  // EBADF for a descriptor not open
      switch (cmd) {
        case {{{ cDefine('F_GETFD') }}}:
        case {{{ cDefine('F_SETFD') }}}:
          return 0;  // node opens every descriptor close-on-exec and runs no other program
        case {{{ cDefine('F_GETFL') }}}:
          return NodeFiles.statusFlags(fd);
        default:
          return -{{{ cDefine('EINVAL') }}};
      }
    });
  },
  __syscall_ioctl__deps: ['$NodeFiles'],
  __syscall_ioctl: function(fd, op, varargs) {
    // Only asked whether a descriptor is a terminal (TIOCGWINSZ), for standard output's buffer.
    if (op !== {{{ cDefine('TIOCGWINSZ') }}}) return -{{{ cDefine('EINVAL') }}};
    if (fd < 3 && NodeFiles.closed[fd]) return -{{{ cDefine('EBADF') }}};
    if (!require('tty').isatty(fd)) return -{{{ cDefine('ENOTTY') }}};
    var size = HEAP32[varargs >> 2];
    HEAP16[size >> 1] = 25;
    HEAP16[(size + 2) >> 1] = 80;
    HEAP16[(size + 4) >> 1] = 0;
    HEAP16[(size + 6) >> 1] = 0;
    return 0;
  },
  __syscall_rename__deps: ['$NodeFiles'],
  __syscall_rename: function(from, to) {
    return NodeFiles.call(function() {
      NodeFiles.fs.renameSync(UTF8ToString(from), UTF8ToString(to));
      return 0;
    });
  },
  __syscall_unlink__deps: ['$NodeFiles'],
  __syscall_unlink: function(path) {
    return NodeFiles.call(function() {
      NodeFiles.fs.unlinkSync(UTF8ToString(path));
      return 0;
    });
  },
  __syscall_mkdir__deps: ['$NodeFiles'],
  __syscall_mkdir: function(path, mode) {
    return NodeFiles.call(function() {
      NodeFiles.fs.mkdirSync(UTF8ToString(path), mode);
      return 0;
    });
  },
  __syscall_chmod__deps: ['$NodeFiles'],
  __syscall_chmod: function(path, mode) {
    return NodeFiles.call(function() {
      NodeFiles.fs.chmodSync(UTF8ToString(path), mode);
      return 0;
    });
  },
  __syscall_fchmod__deps: ['$NodeFiles'],
  __syscall_fchmod: function(fd, mode) {
    return NodeFiles.call(function() {
      NodeFiles.fs.fchmodSync(NodeFiles.descriptor(fd), mode);
      return 0;
    });
  },
  __syscall_chown32__deps: ['$NodeFiles'],
  __syscall_chown32: function(path, owner, group) {
    return NodeFiles.call(function() {
      NodeFiles.fs.chownSync(UTF8ToString(path), owner, group);
      return 0;
    });
  },
  __syscall_fchown32__deps: ['$NodeFiles'],
  __syscall_fchown32: function(fd, owner, group) {
    return NodeFiles.call(function() {
      NodeFiles.fs.fchownSync(NodeFiles.descriptor(fd), owner, group);
      return 0;
    });
  },
  __syscall_ftruncate64__deps: ['$NodeFiles'],
  __syscall_ftruncate64: function(fd, low, high) {
    return NodeFiles.call(function() {
      NodeFiles.fs.ftruncateSync(NodeFiles.descriptor(fd), high * 4294967296 + (low >>> 0));
      return 0;
    });
  },
  __syscall_geteuid32: function() {
    return process.geteuid();
  },
  __syscall_getegid32: function() {
    return process.getegid();
  },

  fd_read__deps: ['$NodeFiles'],
  fd_read: function(fd, iov, iovcnt, pnum) {
    return NodeFiles.transfer(NodeFiles.fs.readSync, fd, iov, iovcnt, pnum);
  },
  fd_write__deps: ['$NodeFiles'],
  fd_write: function(fd, iov, iovcnt, pnum) {
    return NodeFiles.transfer(NodeFiles.fs.writeSync, fd, iov, iovcnt, pnum);
  },
  fd_close__deps: ['$NodeFiles'],
  fd_close: function(fd) {
    return NodeFiles.wasi(function() {
      NodeFiles.fs.closeSync(NodeFiles.descriptor(fd));
    });
  },
  fd_sync__deps: ['$NodeFiles'],
  fd_sync: function(fd) {
    return NodeFiles.wasi(function() {
      NodeFiles.fs.fsyncSync(NodeFiles.descriptor(fd));
    });
  },
  // Node cannot move a descriptor's offset; the program reads and writes its files from start
  // to end and never asks to.
  fd_seek: function(fd, offset_low, offset_high, whence, newOffset) {
    return {{{ cDefine('ESPIPE') }}};
  },
  fd_fdstat_get__deps: ['$NodeFiles'],
  fd_fdstat_get: function(fd, pbuf) {
    return NodeFiles.wasi(function() {
      var st = NodeFiles.fs.fstatSync(NodeFiles.descriptor(fd));
      var type = st.isCharacterDevice() ? {{{ cDefine('__WASI_FILETYPE_CHARACTER_DEVICE') }}} :
          st.isDirectory() ? {{{ cDefine('__WASI_FILETYPE_DIRECTORY') }}} :
          st.isFile() ? {{{ cDefine('__WASI_FILETYPE_REGULAR_FILE') }}} : 0;
      HEAP8[pbuf] = type;
    });
  },
});
