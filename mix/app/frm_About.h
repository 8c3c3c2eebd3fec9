#pragma once
// The about box of the mix program: its picture, name, version and the maker's notices.
#include <QDialog>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

class QLabel;

namespace ovvanto1 {

// "Version: " + major + "." + minor in two digits + "." + revision in four digits.
std::string AboutVersionText(uint16_t major, uint16_t minor, uint16_t revision);

class frm_About : public QDialog {
    Q_OBJECT
public:
    // version: "major.minor.build.revision"; by default the program file's own.
    explicit frm_About(QWidget* owner = nullptr, std::optional<std::string> version = std::nullopt);

    QLabel* picProduct = nullptr;
    QLabel* Label1 = nullptr;
    std::array<QLabel*, 1> Label2{};
    QLabel* lblNotices = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace ovvanto1
