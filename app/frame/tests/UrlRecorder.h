#pragma once
// Keeps the addresses that the desktop was asked to open (a URL handler of the test's).
#include <QObject>
#include <QUrl>

#include <vector>

namespace kestravo3::testing {

class CreditsOpened : public QObject {
    Q_OBJECT
public:
    std::vector<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls.push_back(url); }
};

}  // namespace kestravo3::testing
