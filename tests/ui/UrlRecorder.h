#pragma once
// Stands in for the desktop's opener: records every file URL handed to it.
#include <QObject>
#include <QStringList>
#include <QUrl>

namespace kmfm::test {

class TUrlRecorder : public QObject {
    Q_OBJECT
public:
    QStringList Paths;

public slots:
    void Open(const QUrl& url) { Paths << url.toLocalFile(); }
};

} // namespace kmfm::test
