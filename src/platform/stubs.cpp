// Placeholders until the platform layer is built; each is replaced by its real definition.
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/run_error.h"

namespace cv {
namespace {
// Throws error 201 with a detail such as "Keyboard::Flush: not built yet". Being [[noreturn]], it
// lets the functions below that have a result end without a return statement.
[[noreturn]] void NotBuilt(const char* what) { RunError(RangeCheckError, std::string(what) + ": not built yet"); }
}  // namespace

int VideoMemory::Offset(int, int) { NotBuilt("VideoMemory::Offset"); }
uint8_t Keyboard::ReadByte() { NotBuilt("Keyboard::ReadByte"); }
void Keyboard::WaitUntilKeyPressed() { NotBuilt("Keyboard::WaitUntilKeyPressed"); }
// Throws instead of answering false, so a loop that polls for a key ends at its first test rather
// than spinning.
bool Keyboard::KeyWaiting() { NotBuilt("Keyboard::KeyWaiting"); }
void Keyboard::Flush() { NotBuilt("Keyboard::Flush"); }
// Does real work, unlike the port functions below: it takes ownership of the front-end and keeps
// the targets and adapter. No port is opened here, so a Platform can be constructed and fails only
// when a port is used.
Platform::Platform(std::unique_ptr<Frontend> f, PortTargets t, VideoAdapter a)
    : targets(std::move(t)), adapter(a), frontend_(std::move(f)) {}
Platform::~Platform() = default;
ByteSink& Platform::printer() { NotBuilt("Platform::printer"); }
void Platform::OpenPrinter() { NotBuilt("Platform::OpenPrinter"); }
std::unique_ptr<ByteSink> Platform::OpenSerial(const std::string&) { NotBuilt("Platform::OpenSerial"); }
std::unique_ptr<ByteSink> OpenByteSink(const std::string&, const std::string&) { NotBuilt("OpenByteSink"); }

// Hands the name back as it came, with no look at the disk, so FindResourceFile then tests exactly
// the spelling it built.
std::string ResolveFileName(const std::string& name) { return name; }
// Must not go through NotBuilt: a destructor is noexcept by default, and an exception leaving it
// would terminate the process.
RecordFile::~RecordFile() = default;
void RecordFile::Open(const std::string&, int, Mode) { NotBuilt("RecordFile::Open"); }
// The failure arrives as an exception and not as the int result, so a caller that tests the result
// does not get that far.
int RecordFile::TryOpen(const std::string&, int, Mode) { NotBuilt("RecordFile::TryOpen"); }
void RecordFile::Create(const std::string&, int) { NotBuilt("RecordFile::Create"); }
int RecordFile::TryCreate(const std::string&, int) { NotBuilt("RecordFile::TryCreate"); }
void RecordFile::Close() { NotBuilt("RecordFile::Close"); }
void RecordFile::Erase() { NotBuilt("RecordFile::Erase"); }
void RecordFile::Seek(long) { NotBuilt("RecordFile::Seek"); }
bool RecordFile::Read(void*) { NotBuilt("RecordFile::Read"); }
void RecordFile::ReadBlock(void*, int) { NotBuilt("RecordFile::ReadBlock"); }
void RecordFile::Write(const void*) { NotBuilt("RecordFile::Write"); }
long RecordFile::RecordCount() { NotBuilt("RecordFile::RecordCount"); }
void RecordFile::RequireOpen(const char*) const { NotBuilt("RecordFile::RequireOpen"); }

void TextFile::Open(const std::string&) { NotBuilt("TextFile::Open"); }
int TextFile::TryOpen(const std::string&) { NotBuilt("TextFile::TryOpen"); }
void TextFile::Close() { NotBuilt("TextFile::Close"); }
void TextFile::Rewind() { NotBuilt("TextFile::Rewind"); }
bool TextFile::Eof() const { NotBuilt("TextFile::Eof"); }
std::string TextFile::ReadLine() { NotBuilt("TextFile::ReadLine"); }
void TextFile::SkipLine() { NotBuilt("TextFile::SkipLine"); }
int16_t TextFile::ReadInteger() { NotBuilt("TextFile::ReadInteger"); }
double TextFile::ReadReal() { NotBuilt("TextFile::ReadReal"); }
std::string TextFile::ReadNumberText() { NotBuilt("TextFile::ReadNumberText"); }
void TextFile::RequireOpen() const { NotBuilt("TextFile::RequireOpen"); }
// Throws as well; an empty optional is not returned here.
std::optional<std::string> ReadWholeFile(const std::string&) { NotBuilt("ReadWholeFile"); }

}  // namespace cv
