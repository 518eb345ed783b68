/*
 * Builds the ordered list of picture folders from the working directory and the executable's own
 * place. A working directory that cannot be read is left out.
 */
#include "picture_folders.h"

#include "installed_paths.h"

#include <climits>
#include <unistd.h>

std::string ProgramFolder() {
    char path[PATH_MAX];
    // readlink adds no terminating NUL, so the string below is built from the returned length.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) {
        return "";
    }
    const std::string program(path, static_cast<size_t>(length));
    return program.substr(0, program.rfind('/'));
}

std::vector<std::string> PictureFolders() {
    std::vector<std::string> folders;
    char workingDirectory[PATH_MAX];
    if (getcwd(workingDirectory, sizeof workingDirectory) != nullptr) {
        folders.emplace_back(workingDirectory);
    }
    const std::string programFolder = ProgramFolder();
    folders.push_back(programFolder.empty() ? InstalledDataFolder
                                            : programFolder + "/" + DataFromProgramFolder);
    return folders;
}
