// The texts the command interpreter shows the user, each defined once.
#pragma once

#include <string_view>

namespace krx::shell {

// Shown with nothing after it; RunProgram uses it both as the line and as the reason.
inline constexpr std::string_view kBadCommand = "Bad command or file name";
// Texts ending in " - " are followed by a name or a message. FailWith keeps the part before " - "
// as the reason.
inline constexpr std::string_view kCannotFlush = "Cannot write to disk - ";

// COPY (and, shared with archives, kPathNotFound and kCountIndent).
inline constexpr std::string_view kFileNotFound = "File not found - ";
// Eight blanks go before the number, as in "        3 file(s) copied".
inline constexpr std::string_view kCountIndent = "        ";
inline constexpr std::string_view kFilesCopied = " file(s) copied";
// It has no " - ", so FailWith keeps the whole text as the reason.
inline constexpr std::string_view kRequiredParameterMissing = "Required parameter missing";
inline constexpr std::string_view kTooManyParameters = "Too many parameters - ";
// Used both as the line and as the reason; the shown source name is what it concerns.
inline constexpr std::string_view kCopiedOntoItself = "File cannot be copied onto itself";
inline constexpr std::string_view kSeveralOntoOne = "Cannot copy several files onto one file - ";
inline constexpr std::string_view kPathNotFound = "Path not found - ";
// Followed by the shown name, " - " and the error's message: "Cannot copy A:\X.TXT - " plus that
// message.
inline constexpr std::string_view kCannotCopy = "Cannot copy ";
inline constexpr std::string_view kAccessDenied = "Access denied - ";

// Self-extracting archives.
inline constexpr std::string_view kUnpacking = "Unpacking ";
// Joined as kUnpacking, then the program's name, then this text, then the target folder's DOS
// path.
inline constexpr std::string_view kUnpackingInto = " into ";
inline constexpr std::string_view kUnpacked = "  Unpacked ";
inline constexpr std::string_view kNotReplaced = " exists - not replaced";
// ReportsFailure recognises lines by their starts, so the two leading blanks of kRefused,
// kCannotWrite and kCannotMakeFolder are part of what it matches. Changing them changes which
// lines count as failures.
inline constexpr std::string_view kRefused = "  Refused ";
inline constexpr std::string_view kCannotWrite = "  Cannot write ";
inline constexpr std::string_view kCannotMakeFolder = "  Cannot make folder ";
inline constexpr std::string_view kCannotUnpack = "  Cannot unpack ";
inline constexpr std::string_view kArchiveDamaged = "Archive damaged - ";
inline constexpr std::string_view kArchiveDamagedAfter = "Archive damaged after ";
inline constexpr std::string_view kArchiveUnreadableAfter = "Archive cannot be read after ";
inline constexpr std::string_view kFilesUnpacked = " file(s) unpacked";
// These are reasons, not screen lines: lower case, with no leading blanks and no " - ".
inline constexpr std::string_view kEndMissing = "the end of the archive is missing";
inline constexpr std::string_view kRestUnreadable = "nothing after it can be read";
inline constexpr std::string_view kDamagedData = "its data in the archive is damaged";
inline constexpr std::string_view kDamagedFromThere = "the archive is damaged from there on";
inline constexpr std::string_view kUnknownMethod = "packed in a way this program cannot unpack";

// Why an archive entry is refused.
inline constexpr std::string_view kAbsoluteName = "absolute name";
// CheckEntryName keeps these in EntryPath::refusal as a string_view, where an empty view means the
// name may be used, so none of these texts may be empty.
inline constexpr std::string_view kDriveInName = "drive letter in name";
inline constexpr std::string_view kParentInName = "\"..\" in name";
inline constexpr std::string_view kEmptyName = "empty name";
inline constexpr std::string_view kNotDosName = "name has characters DOS cannot hold";
inline constexpr std::string_view kWildcardInName = "wildcard in name";
inline constexpr std::string_view kTemporaryName = "name of the installer's temporary files";
inline constexpr std::string_view kLinkEntry = "link";
inline constexpr std::string_view kSpecialEntry = "not a regular file";
inline constexpr std::string_view kEncrypted = "encrypted";
inline constexpr std::string_view kOutsideTarget = "leads outside the target folder";
inline constexpr std::string_view kFolderInTheWay = "a folder of that name exists";
inline constexpr std::string_view kLinkInTheWay = "a link is in the way";
inline constexpr std::string_view kUnreadableName = "unreadable name";

}  // namespace krx::shell
