#pragma once
// Stands in for the opening of files: records every path Start hands on.
#include <QFile>
#include <QStringList>

#include <string>

namespace kmfm::test {

struct TUrlRecorder {
    QStringList Paths;

    void Open(const std::string& fileName) { Paths << QFile::decodeName(QByteArray::fromStdString(fileName)); }
};

} // namespace kmfm::test
