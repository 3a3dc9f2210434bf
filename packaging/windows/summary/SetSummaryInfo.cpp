// Sets what wixl leaves to chance in a Windows Installer package's summary
// information: the package code (the Revision Number property, a new random
// GUID each run) and the creation and last-save times (the clock's), so that
// the same inputs give the same package. Built for the build machine and run
// by BuildMsi.cmake after wixl.
//
//   set-summary-info <package.msi> <{PACKAGE-CODE}> <seconds since 1970 UTC>
//
// The package is a compound file (a FAT file system in one file); the
// summary information is its stream "\005SummaryInformation", a property
// set. The three values are rewritten in place, in the sectors that hold
// them: the code has the length of the one it replaces, the times are
// fixed-size, so nothing else of the file moves.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kEndOfChain = 0xFFFFFFFEu;
constexpr std::uint32_t kFreeSector = 0xFFFFFFFFu;
constexpr std::size_t kHeaderDifatEntries = 109;
constexpr std::size_t kDirectoryEntrySize = 128;
constexpr char kSignature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";

// Property identifiers and types of the summary information.
constexpr std::uint32_t kRevisionNumber = 9;  // the package code, as text
constexpr std::uint32_t kCreatedTime = 12;
constexpr std::uint32_t kLastSavedTime = 13;
constexpr std::uint16_t kTypeText = 0x1E;      // VT_LPSTR
constexpr std::uint16_t kTypeFileTime = 0x40;  // VT_FILETIME
// From 1601-01-01 (FILETIME's epoch) to 1970-01-01, in seconds.
constexpr std::uint64_t kFileTimeEpochOffset = 11644473600ull;
constexpr std::uint64_t kFileTimeTicksPerSecond = 10000000ull;
constexpr std::size_t kPackageCodeLength = 38;  // {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}

[[noreturn]] void Fail(const std::string& why) { throw std::runtime_error(why); }

class CompoundFile {
public:
    explicit CompoundFile(std::vector<unsigned char>& bytes) : m_bytes(bytes) {
        if (bytes.size() < 512 || std::memcmp(bytes.data(), kSignature, 8) != 0) Fail("not a compound file");
        m_sectorSize = std::size_t(1) << U16(0x1E);
        m_miniSectorSize = std::size_t(1) << U16(0x20);
        m_miniCutoff = U32(0x38);
        ReadFat();
        m_miniFat = ReadChainAsWords(U32(0x3C));
        m_directory = Chain(U32(0x30));
        m_miniStream = Chain(DirectoryWord(0, 0x74));  // the root entry's
    }

    // The file offsets of each byte of the stream named `name`.
    std::vector<std::size_t> StreamBytes(const std::u16string& name) const {
        const std::size_t entries = m_directory.size() * m_sectorSize / kDirectoryEntrySize;
        for (std::size_t i = 0; i < entries; ++i) {
            const std::size_t at = DirectoryEntry(i);
            const std::size_t nameBytes = U16(at + 0x40);
            if (m_bytes[at + 0x42] != 2 || nameBytes != (name.size() + 1) * 2) continue;
            bool same = true;
            for (std::size_t c = 0; c < name.size() && same; ++c) same = U16(at + 2 * c) == name[c];
            if (!same) continue;
            const std::uint32_t start = U32(at + 0x74);
            const std::size_t size = U32(at + 0x78);
            std::vector<std::size_t> offsets;
            offsets.reserve(size);
            if (size < m_miniCutoff) {
                for (std::uint32_t s = start; offsets.size() < size; s = Next(m_miniFat, s)) {
                    for (std::size_t b = 0; b < m_miniSectorSize && offsets.size() < size; ++b)
                        offsets.push_back(MiniStreamOffset(s * m_miniSectorSize + b));
                }
            } else {
                for (std::uint32_t s = start; offsets.size() < size; s = Next(m_fat, s)) {
                    for (std::size_t b = 0; b < m_sectorSize && offsets.size() < size; ++b)
                        offsets.push_back(SectorOffset(s) + b);
                }
            }
            return offsets;
        }
        Fail("no stream of that name");
    }

private:
    std::uint16_t U16(std::size_t at) const {
        Check(at, 2);
        return std::uint16_t(m_bytes[at] | m_bytes[at + 1] << 8);
    }
    std::uint32_t U32(std::size_t at) const {
        Check(at, 4);
        return std::uint32_t(m_bytes[at]) | std::uint32_t(m_bytes[at + 1]) << 8 | std::uint32_t(m_bytes[at + 2]) << 16 |
               std::uint32_t(m_bytes[at + 3]) << 24;
    }
    void Check(std::size_t at, std::size_t n) const {
        if (at + n > m_bytes.size()) Fail("truncated compound file");
    }
    std::size_t SectorOffset(std::uint32_t sector) const { return (std::size_t(sector) + 1) * m_sectorSize; }

    void ReadFat() {
        std::vector<std::uint32_t> fatSectors;
        const std::uint32_t count = U32(0x2C);
        for (std::size_t i = 0; i < kHeaderDifatEntries && fatSectors.size() < count; ++i)
            fatSectors.push_back(U32(0x4C + 4 * i));
        // Further FAT sectors are listed in DIFAT sectors, each ending with the next one's number.
        for (std::uint32_t d = U32(0x44); fatSectors.size() < count && d != kEndOfChain && d != kFreeSector;) {
            const std::size_t words = m_sectorSize / 4;
            for (std::size_t i = 0; i + 1 < words && fatSectors.size() < count; ++i)
                fatSectors.push_back(U32(SectorOffset(d) + 4 * i));
            d = U32(SectorOffset(d) + 4 * (words - 1));
        }
        if (fatSectors.size() != count) Fail("FAT sectors missing");
        for (const auto s : fatSectors)
            for (std::size_t i = 0; i < m_sectorSize / 4; ++i) m_fat.push_back(U32(SectorOffset(s) + 4 * i));
    }

    std::uint32_t Next(const std::vector<std::uint32_t>& table, std::uint32_t sector) const {
        if (sector >= table.size()) Fail("broken sector chain");
        return table[sector];
    }

    std::vector<std::uint32_t> Chain(std::uint32_t start) const {
        std::vector<std::uint32_t> sectors;
        for (std::uint32_t s = start; s != kEndOfChain; s = Next(m_fat, s)) {
            if (sectors.size() > m_fat.size()) Fail("looping sector chain");
            sectors.push_back(s);
        }
        return sectors;
    }

    std::vector<std::uint32_t> ReadChainAsWords(std::uint32_t start) const {
        std::vector<std::uint32_t> words;
        if (start == kEndOfChain || start == kFreeSector) return words;
        for (const auto s : Chain(start))
            for (std::size_t i = 0; i < m_sectorSize / 4; ++i) words.push_back(U32(SectorOffset(s) + 4 * i));
        return words;
    }

    std::size_t DirectoryEntry(std::size_t index) const {
        const std::size_t perSector = m_sectorSize / kDirectoryEntrySize;
        if (index / perSector >= m_directory.size()) Fail("no such directory entry");
        return SectorOffset(m_directory[index / perSector]) + (index % perSector) * kDirectoryEntrySize;
    }
    std::uint32_t DirectoryWord(std::size_t index, std::size_t field) const {
        return U32(DirectoryEntry(index) + field);
    }

    std::size_t MiniStreamOffset(std::size_t at) const {
        if (at / m_sectorSize >= m_miniStream.size()) Fail("outside the mini stream");
        return SectorOffset(m_miniStream[at / m_sectorSize]) + at % m_sectorSize;
    }

    std::vector<unsigned char>& m_bytes;
    std::size_t m_sectorSize = 0;
    std::size_t m_miniSectorSize = 0;
    std::size_t m_miniCutoff = 0;
    std::vector<std::uint32_t> m_fat;
    std::vector<std::uint32_t> m_miniFat;
    std::vector<std::uint32_t> m_directory;
    std::vector<std::uint32_t> m_miniStream;
};

// The summary information's bytes, read and written through their places in the file.
class Stream {
public:
    Stream(std::vector<unsigned char>& bytes, std::vector<std::size_t> offsets)
        : m_bytes(bytes), m_offsets(std::move(offsets)) {}

    std::uint32_t U32(std::size_t at) const {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < 4; ++i) value |= std::uint32_t(Byte(at + i)) << (8 * i);
        return value;
    }
    unsigned char Byte(std::size_t at) const { return m_bytes[Place(at)]; }
    void Put(std::size_t at, unsigned char value) { m_bytes[Place(at)] = value; }

private:
    std::size_t Place(std::size_t at) const {
        if (at >= m_offsets.size()) Fail("summary information truncated");
        return m_offsets[at];
    }
    std::vector<unsigned char>& m_bytes;
    std::vector<std::size_t> m_offsets;
};

void SetSummary(std::vector<unsigned char>& bytes, const std::string& packageCode, std::uint64_t epoch) {
    const CompoundFile file(bytes);
    Stream summary(bytes, file.StreamBytes(u"\x0005SummaryInformation"));
    // The property set stream's header (28 bytes), the first set's format id
    // (16 bytes), then the offset of that set.
    const std::size_t set = summary.U32(44);
    const std::size_t count = summary.U32(set + 4);
    const std::uint64_t fileTime = (epoch + kFileTimeEpochOffset) * kFileTimeTicksPerSecond;
    int done = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t id = summary.U32(set + 8 + 8 * i);
        const std::size_t at = set + summary.U32(set + 12 + 8 * i);
        const std::uint16_t type = std::uint16_t(summary.U32(at) & 0xFFFF);
        if (id == kRevisionNumber) {
            if (type != kTypeText || summary.U32(at + 4) != kPackageCodeLength + 1)
                Fail("the package code is no GUID text");
            for (std::size_t c = 0; c < kPackageCodeLength; ++c)
                summary.Put(at + 8 + c, static_cast<unsigned char>(packageCode[c]));
            ++done;
        } else if (id == kCreatedTime || id == kLastSavedTime) {
            if (type != kTypeFileTime) Fail("a summary time is no FILETIME");
            for (std::size_t b = 0; b < 8; ++b)
                summary.Put(at + 4 + b, static_cast<unsigned char>(fileTime >> (8 * b)));
            ++done;
        }
    }
    if (done != 3) Fail("the summary information lacks the package code or its times");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: set-summary-info PACKAGE.msi {PACKAGE-CODE} EPOCH\n");
        return 2;
    }
    const std::string path = argv[1];
    const std::string code = argv[2];
    try {
        if (code.size() != kPackageCodeLength || code.front() != '{' || code.back() != '}')
            Fail("the package code must be written {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}");
        std::size_t used = 0;
        const std::uint64_t epoch = std::stoull(argv[3], &used);
        if (used != std::strlen(argv[3])) Fail("the time must be a number of seconds");
        std::ifstream in(path, std::ios::binary);
        std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in.eof() && !in) Fail("cannot read the package");
        SetSummary(bytes, code, epoch);
        std::ofstream out(path, std::ios::binary | std::ios::in | std::ios::out);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out.flush()) Fail("cannot write the package");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "set-summary-info: %s: %s\n", path.c_str(), error.what());
        return 1;
    }
    return 0;
}
