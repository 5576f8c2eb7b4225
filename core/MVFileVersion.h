#pragma once

#include <QString>

namespace tp {

// The version of a program file, read from the version record that the build
// puts into every binary of ours (the record is found anywhere in the file).
// A file without one, or one that cannot be read, gives zeros and empty texts.
class TMVFileVersion {
public:
    // The running program's file.
    TMVFileVersion();
    explicit TMVFileVersion(const QString &AFileName);

    // The running program's Version and ShortVersion.
    static QString GetVersion();
    static QString GetShortVersion();

    QString FileName() const { return FFileName; }
    // Major.Minor.Release.Build, e.g. "2.0.0.14".
    QString Version() const { return FVersion; }
    // Major.Minor, e.g. "2.0".
    QString ShortVersion() const { return FShortVersion; }
    int Major() const { return FMajor; }
    int Minor() const { return FMinor; }
    int Release() const { return FRelease; }
    int Build() const { return FBuild; }

private:
    void Read();

    QString FFileName;
    QString FVersion;
    QString FShortVersion;
    int FMajor = 0;
    int FMinor = 0;
    int FRelease = 0;
    int FBuild = 0;
};

// The running program's version, read once per process.
QString GetExeVersion();
// Forgets the cached version (tests).
void ResetExeVersion();

} // namespace tp
