// The few file-system facts the renumber command needs: where the program file is, and whether
// its export file exists. Tests pass an in-memory implementation.
#pragma once

#include <string>
#include <vector>

namespace orvik::host {

class IProgramFiles {
public:
    virtual ~IProgramFiles() = default;
    // Paths are UTF-8 text.
    virtual std::string ProgramPath() = 0;  // full path of the running program file
    virtual bool Exists(const std::string& path) = 0;
    virtual void Remove(const std::string& path) = 0;  // no error when it cannot be removed
    virtual std::vector<std::string> ReadLines(const std::string& path) = 0;  // empty on failure
};

// The real file system; the program path is that of the running executable.
class LocalProgramFiles : public IProgramFiles {
public:
    std::string ProgramPath() override;
    bool Exists(const std::string& path) override;
    void Remove(const std::string& path) override;
    std::vector<std::string> ReadLines(const std::string& path) override;
};

// The path with the extension of its last component replaced (or added): "a/X.exe" → "a/X.dxf".
std::string ChangeFileExt(const std::string& path, const std::string& extension);

}  // namespace orvik::host
