// What a file's permissions hold besides its mode, carried over to the file
// that replaces it as cp --preserve=mode,xattr carries them: its access ACL
// (the extended attribute system.posix_acl_access) and the attributes its
// users gave it (user.*).  The others stay the new file's own: security.*
// is the system's label for the new file, trusted.* is root's.
#pragma once

namespace output {

// Gives the file open at to the access ACL and the user attributes of the
// file open at from, and no access ACL where from has none (a folder's
// default ACL gives a new file one).  False, with errno set, where the
// file systems or the user's rights do not allow it.
bool copy_extended_attributes(int from, int to);

}  // namespace output
