// Writing on a host drive: new files given their names only after their data is on the disk, and
// a folder tree walked down level by level to unpack an entry.
#include "dos/detail/host_writes.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <random>
#include <set>

#include "base/descriptor.h"
#include "dos/dos_name.h"

namespace krx::dos {
namespace {

constexpr int kNameTries = 100;
// Writeback of a big file is started after every this many bytes, so that the disk is busy while
// the rest is still being made rather than all at once at the flush.
constexpr uint64_t kWritebackEvery = 8 << 20;

std::string TemporaryName() {
  static constexpr std::string_view kLetters =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937 random{std::random_device{}()};
  std::string name(kTemporaryPrefix);
  for (int i = 0; i < 6; ++i) name += kLetters[random() % kLetters.size()];
  return name;
}

}  // namespace

std::error_code GiveName(WaitingFiles::File& file) {
  std::error_code error;
  if (file.temporary.empty()) {
    error = file.folder->LinkUnnamedFile(file.file.get(), file.name);
  } else {
    error = file.folder->Rename(file.temporary, *file.folder, file.name, file.replace);
    if (error) file.folder->Remove(file.temporary);
  }
  file.file = UniqueFd();
  return error;
}

AtomicFile::AtomicFile(std::shared_ptr<const HostFolder> folder, std::string name, Before before,
                       WaitingFiles* waiting, std::string waitingKey)
    : folder_(std::move(folder)),
      name_(std::move(name)),
      before_(before),
      waiting_(waiting),
      waitingKey_(std::move(waitingKey)) {
  Open();
}

AtomicFile::AtomicFile(Result<HostFolder> folder, std::string name) : name_(std::move(name)) {
  if (!folder.ok()) {
    error_ = folder.error;
    return;
  }
  folder_ = std::make_shared<const HostFolder>(std::move(folder.value));
  if (const Result<struct stat> old = folder_->Status(name_); old.ok()) before_.status = old.value;
  Open();
}

void AtomicFile::Open() {
  // Made with the usual permissions of a new file (0666 less the umask), so that a new file
  // needs no change of mode when it is committed. A file that is to replace another needs a
  // name to be renamed over it, and a file that waits without one holds a descriptor open.
  const bool replaces = before_.status || before_.waiting;
  if (!replaces && (!waiting_ || waiting_->openRoom > 0)) {
    file_ = folder_->CreateUnnamedFile(0666);
    if (file_.valid()) {
      unnamed_ = true;
      return;
    }
  }
  for (int attempt = 0; attempt < kNameTries; ++attempt) {
    std::string temporary = TemporaryName();
    Result<UniqueFd> made = folder_->CreateFile(temporary, 0666);
    if (made.ok()) {
      file_ = std::move(made.value);
      temporary_ = std::move(temporary);
      return;
    }
    if (made.error != std::errc::file_exists || attempt + 1 == kNameTries) {
      error_ = made.error;
      return;
    }
  }
}

AtomicFile::~AtomicFile() { Discard(); }

std::error_code AtomicFile::Fail(std::error_code error) {
  if (!error_) error_ = error;
  Discard();
  return error_;
}

void AtomicFile::Discard() {
  file_ = UniqueFd();
  if (temporary_.empty()) return;
  folder_->Remove(temporary_);
  temporary_.clear();
}

std::error_code AtomicFile::Write(std::string_view bytes) {
  if (error_) return error_;
  if (!WriteAll(file_.get(), bytes)) return Fail(LastError());
  written_ += bytes.size();
  if (written_ - writebackFrom_ >= kWritebackEvery) {
    // Only a start: a failure shows again at the flush, which waits for the data.
    sync_file_range(file_.get(), static_cast<off_t>(writebackFrom_),
                    static_cast<off_t>(written_ - writebackFrom_), SYNC_FILE_RANGE_WRITE);
    writebackFrom_ = written_;
  }
  return {};
}

std::error_code AtomicFile::Commit(IfExists ifExists, Flush flush) {
  if (error_) return error_;
  const std::optional<struct stat>& old = before_.status;
  const bool oldIsFile = old && S_ISREG(old->st_mode);
  if ((old || before_.waiting) && ifExists == IfExists::kKeep) return Fail(ErrnoError(EEXIST));
  if (oldIsFile && ReadOnlyForUser(*old)) return Fail(ErrnoError(EACCES));
  const std::optional<mode_t> mode = mode_       ? mode_
                                     : oldIsFile ? std::optional<mode_t>(old->st_mode & 07777)
                                                 : std::nullopt;
  if (mode && fchmod(file_.get(), *mode) != 0) return Fail(LastError());
  const timespec times[2] = {{0, UTIME_OMIT}, modified_.value_or(timespec{0, UTIME_OMIT})};
  if (modified_ && futimens(file_.get(), times) != 0) return Fail(LastError());
  if (flush == Flush::kNow || !waiting_) {
    if (fsync(file_.get()) != 0) return Fail(LastError());
  }
  if (!unnamed_ && close(file_.Release()) != 0) return Fail(LastError());
  WaitingFiles::File file{folder_, std::move(file_), std::move(temporary_), name_,
                          ifExists == IfExists::kReplace};
  temporary_.clear();
  if (flush == Flush::kNow || !waiting_) {
    const std::error_code error = GiveName(file);
    return error ? Fail(error) : error;
  }
  if (unnamed_) --waiting_->openRoom;
  waiting_->names.insert(waitingKey_);
  waiting_->bytes += written_;
  waiting_->files.push_back(std::move(file));
  return {};
}

namespace {

// Open folders are reused; past this many they are closed and opened again as needed.
constexpr size_t kMostOpenFolders = 64;
// Files waiting for their names are placed after this many, or this many bytes: one flush for a
// few thousand small files costs about what the file system's own commit of them costs.
constexpr size_t kMostWaitingFiles = 4096;
constexpr uint64_t kMostWaitingBytes = 256 << 20;

// How many files without a name may wait open: half of what the process may open, less a margin
// for everything else. The process's own limit is first raised, as far as the system's allows,
// to what a whole batch needs: the usual 1024 would leave most of a batch to be written under
// temporary names, each then a second change of its folder.
size_t OpenRoom() {
  constexpr size_t kMargin = 64;
  constexpr rlim_t kWanted = 2 * (kMostWaitingFiles + kMargin);
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return 0;
  if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < kWanted) {
    rlimit raised = limit;
    raised.rlim_cur = std::min(limit.rlim_max, kWanted);
    if (setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
  }
  if (limit.rlim_cur == RLIM_INFINITY) return kMostWaitingFiles;
  return limit.rlim_cur / 2 > kMargin ? limit.rlim_cur / 2 - kMargin : 0;
}

// Grows the process's table of descriptors, once, to hold `count` more: grown bit by bit as files
// open while another thread of the process runs, each growth waits for every processor to pass
// a quiet point.
void MakeRoomForDescriptors(size_t count) {
  const UniqueFd any(open("/", O_PATH | O_CLOEXEC));
  if (!any.valid()) return;
  const UniqueFd last(fcntl(any.get(), F_DUPFD_CLOEXEC, static_cast<int>(count)));
}

std::string KeyOf(const std::vector<std::string>& names) {
  std::string key;
  for (const std::string& name : names) key += "/" + name;
  return key;
}

std::vector<std::string> Joined(std::vector<std::string> first,
                                const std::vector<std::string>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// The folder's names, less the temporary files a run that was killed left in it, which are
// removed: a file is only ever written under such a name, and never kept under it.
std::vector<std::string> NamesClearingLeftovers(const HostFolder& folder) {
  std::vector<std::string> names = folder.Names();
  std::erase_if(names, [&folder](const std::string& name) {
    return name.starts_with(kTemporaryPrefix) && !folder.Remove(name);
  });
  return names;
}

}  // namespace

HostWriter::HostWriter(std::shared_ptr<const HostDrive> drive, std::vector<std::string> names)
    : drive_(std::move(drive)), names_(std::move(names)) {
  waiting_.openRoom = OpenRoom();
  MakeRoomForDescriptors(std::min(waiting_.openRoom, kMostWaitingFiles) + kMostOpenFolders);
}

HostWriter::~HostWriter() { PlaceWaiting(); }

bool HostWriter::ManyWaiting() const {
  return waiting_.files.size() >= kMostWaitingFiles || waiting_.bytes >= kMostWaitingBytes;
}

std::vector<std::error_code> HostWriter::PlaceWaiting() {
  std::vector<WaitingFiles::File> files = std::move(waiting_.files);
  waiting_.files.clear();
  waiting_.names.clear();
  waiting_.bytes = 0;
  // Their data reaches the disk before any of them takes its name: one flush of each file
  // system they are on.
  std::set<const HostFolder*> seen;
  std::set<dev_t> flushed;
  std::error_code flushError;
  for (const WaitingFiles::File& file : files) {
    if (!seen.insert(file.folder.get()).second) continue;
    if (!flushed.insert(file.folder->Device()).second) continue;
    if (const std::error_code error = file.folder->SyncFileSystem(); error && !flushError) {
      flushError = error;
    }
  }
  std::vector<std::error_code> placed;
  for (WaitingFiles::File& file : files) {
    if (file.file.valid()) ++waiting_.openRoom;
    if (flushError) {
      if (!file.temporary.empty()) file.folder->Remove(file.temporary);
      file.file = UniqueFd();
      placed.push_back(flushError);
    } else {
      placed.push_back(GiveName(file));
    }
  }
  return placed;
}

HostWriter::Step HostWriter::Look(const Folder& folder, const std::string& part) const {
  const auto match = folder.listing->Match(part);
  Step step{match ? *match : DosNameToHost(part)};
  if (!match) return step;  // the listing is kept up to date: nothing has that name
  if (waiting_.names.contains(KeyOf(folder.names) + "/" + step.hostName)) {
    step.waiting = true;  // not on the disk yet
    return step;
  }
  const Result<struct stat> status = folder.handle->Status(step.hostName);
  step.exists = status.ok();
  step.status = status.value;
  return step;
}

std::error_code HostWriter::LinkRefusal(const std::vector<std::string>& names) const {
  return drive_->LinkStaysInside(Joined(names_, names))
             ? ErrnoError(ELOOP)
             : std::error_code(DriveError::kLeadsOutside);
}

Result<HostWriter::Folder> HostWriter::OpenFolders(const std::vector<std::string>& parts) {
  if (openError_) return {{}, openError_};
  if (!open_.contains(KeyOf({}))) {
    Result<HostFolder> opened = drive_->OpenFolder(names_, true);
    if (!opened.ok()) {
      openError_ = opened.error;
      return {{}, openError_};
    }
    drive_->AddPending(opened.value);
    open_.emplace(KeyOf({}), std::make_shared<HostFolder>(std::move(opened.value)));
  }
  Folder folder{{}, open_.at(KeyOf({})), nullptr};
  for (size_t level = 0;; ++level) {
    const std::string key = KeyOf(folder.names);
    auto listing = listings_.find(key);
    if (listing == listings_.end()) {
      listing = listings_.emplace(key, FolderListing(NamesClearingLeftovers(*folder.handle))).first;
    }
    folder.listing = &listing->second;
    if (level == parts.size()) return {folder, {}};

    // A folder open already is used as it is, without its status looked at again for every
    // file that goes into it.
    if (const auto match = folder.listing->Match(parts[level])) {
      if (const auto open = open_.find(key + "/" + *match); open != open_.end()) {
        folder.names.push_back(*match);
        folder.handle = open->second;
        continue;
      }
    }
    const Step step = Look(folder, parts[level]);
    if (step.waiting) return {{}, ErrnoError(ENOTDIR)};  // a file is to have that name
    folder.names.push_back(step.hostName);
    if (step.exists && S_ISLNK(step.status.st_mode)) return {{}, LinkRefusal(folder.names)};
    const std::string childKey = KeyOf(folder.names);
    Result<HostFolder> child = folder.handle->OpenChild(step.hostName, true);
    if (!child.ok()) return {{}, child.error};
    if (!step.exists) {
      folder.listing->Add(step.hostName);
      listings_.emplace(childKey, FolderListing({}));  // made just now: empty
    }
    if (open_.size() >= kMostOpenFolders)
      std::erase_if(open_, [](auto& item) { return !item.first.empty(); });
    folder.handle = std::make_shared<HostFolder>(std::move(child.value));
    open_.emplace(childKey, folder.handle);
    drive_->AddPending(*folder.handle);
  }
}

std::error_code HostWriter::MakeFolder(const std::vector<std::string>& parts) {
  return OpenFolders(parts).error;
}

Result<std::unique_ptr<NewFile>> HostWriter::CreateFile(const std::vector<std::string>& parts,
                                                        IfExists ifExists) {
  const std::vector<std::string> folderParts(parts.begin(), parts.end() - 1);
  const Result<Folder> folder = OpenFolders(folderParts);
  if (!folder.ok()) return {nullptr, folder.error};
  const Step step = Look(folder.value, parts.back());
  if (step.exists) {
    const mode_t mode = step.status.st_mode;
    if (S_ISLNK(mode) &&
        !drive_->LinkStaysInside(Joined(names_, Joined(folder.value.names, {step.hostName})))) {
      return {nullptr, DriveError::kLeadsOutside};
    }
    if (S_ISDIR(mode)) return {nullptr, ErrnoError(EISDIR)};
  }
  if ((step.exists || step.waiting) && ifExists == IfExists::kKeep) {
    return {nullptr, ErrnoError(EEXIST)};
  }
  if (!step.exists && !step.waiting) folder.value.listing->Add(step.hostName);
  AtomicFile::Before before;
  if (step.exists) before.status = step.status;
  before.waiting = step.waiting;
  return {std::make_unique<AtomicFile>(folder.value.handle, step.hostName, before, &waiting_,
                                       KeyOf(folder.value.names) + "/" + step.hostName),
          {}};
}

}  // namespace krx::dos
