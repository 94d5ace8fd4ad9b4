#pragma once
// File names between Qt and the core: the core takes std::filesystem paths in the bytes of the
// local file system, Qt names files by QString. QFile's encoding is the one both sides agree on.
#include <QFile>
#include <QString>
#include <filesystem>

namespace quorvel {

inline std::filesystem::path toPath(const QString& fileName) {
    return std::filesystem::path(QFile::encodeName(fileName).toStdString());
}

inline QString fromPath(const std::filesystem::path& path) { return QFile::decodeName(path.c_str()); }

}  // namespace quorvel
