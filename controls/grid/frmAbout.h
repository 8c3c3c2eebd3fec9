#pragma once
// The about box of the grid control file: the component's title (twice, 40 twips apart, for a
// shadowed look), its version and description from the build, a legal notice, an owner's line
// and a link label whose click hands its mail link to the desktop's URL handler. Places and
// sizes are twips; they are minimums: a label whose text needs more room at a larger font grows,
// and what lies below it moves down.
#include <QDialog>
#include <QImage>

#include <functional>

#include "controls/grid/Export.h"
#include <string>

class QLabel;
class QPushButton;

namespace OVIGrid {

struct AboutInfo {
    std::string title;
    std::string description;
    int major = 0, minor = 0, revision = 0;
    std::string legalNotice;
    std::string ownerLine;
    std::string webAddress;
    std::string mailLink;
    std::string iconFile;     // empty: a drawn neutral icon
    std::string pointerFile;  // empty: the desktop's pointing hand
};

// The settings this build was made with.
OVIGRID_API AboutInfo aboutInfoOfBuild();

class OVIGRID_API frmAbout : public QDialog {
public:
    using LinkOpener = std::function<bool(const QString& link)>;

    explicit frmAbout(QWidget* parent = nullptr, const AboutInfo& info = aboutInfoOfBuild(),
                      const QFont* formFont = nullptr);

    // Where a click on the link goes (the desktop's URL handler unless a test sets another);
    // an empty opener restores that.
    static void setLinkOpener(LinkOpener opener);

    // Shows the about box modally and ends it when it closes. How a modal box runs can be
    // replaced (tests close it at once); an empty runner restores exec().
    using ModalRunner = std::function<void(QDialog& box)>;
    static void setModalRunner(ModalRunner runner);
    static void showModal(QWidget* parent);

    QLabel* lblTitle(int index) const { return index == 0 ? title0_ : title1_; }
    QLabel* lblVersion() const { return version_; }
    QLabel* lblDescription() const { return description_; }
    QLabel* lblDisclaimer() const { return disclaimer_; }
    QLabel* Label5() const { return owner_; }
    QLabel* Label1() const { return link_; }
    QPushButton* cmdOK() const { return ok_; }
    const std::string& linkTag() const { return tag_; }
    void Label1_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent*) override;

private:
    void setLinkColour(bool hot);
    void layoutTwips();

    QLabel* image_ = nullptr;
    QLabel* title0_ = nullptr;
    QLabel* title1_ = nullptr;
    QLabel* version_ = nullptr;
    QLabel* description_ = nullptr;
    QLabel* disclaimer_ = nullptr;
    QLabel* owner_ = nullptr;
    QLabel* link_ = nullptr;
    QWidget* line1_ = nullptr;
    QWidget* line0_ = nullptr;
    QPushButton* ok_ = nullptr;
    std::string tag_;
};

}  // namespace OVIGrid
