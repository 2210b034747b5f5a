#pragma once
#include <QColor>
#include <QObject>
#include <QProxyStyle>
#include <QSet>
#include <QString>

class QWidget;

// The flat look: a light, rounded face for the standard controls and the
// menus, painted with one table of named colours shared by the whole
// program. It wraps the application's own style and only replaces the
// frames, faces and glyphs of the kinds of control it knows; everything
// else is left to the wrapped style.
class TEvXPStylePainter : public QProxyStyle {
    Q_OBJECT
public:
    // The named colours, in the order of the table.
    enum ColorId {
        clEditBorder,
        clBtnFaceShadow,
        clBtnFaceLight,
        clBtnBorder,
        clBtnGrayText,
        clBtnFaceSilver,
        clCheckBorder,
        clCheckMark,
        clCheckMarkGrayed,
        clGroupBoxBorder,
        clGroupBoxTitle,
        clProgressBorder,
        clProgressBackground,
        clProgressBar,
        clArrowBtnBorder,
        clArrowBtnBorderShadow,
        clArrowBtnBorderDisable,
        clArrowBtnFace,
        clArrowBtnFaceLight,
        clArrowBtnFaceShadow,
        clArrowBtnFaceDisable,
        clArrow,
        clArrowDisable,
        clPageControlBorder,
        clPageControlFace,
        clPageControlTabBorder,
        clStatusBarBorder,
        clGridHeaderFace,
        clGridHeaderBorder,
        clGridHeaderSelected,
        ColorCount
    };

    TEvXPStylePainter();

    // The current value of a named colour.
    static QColor Color(ColorId id);
    // The colour of that name (exact, case-sensitive); invalid when no
    // colour has that name.
    static QColor Color(const QString &name);
    // Sets the colour of that name for every later painting; an unknown
    // name changes nothing (returns false).
    static bool ChangeColor(const QString &name, const QColor &color);

    void drawPrimitive(PrimitiveElement pe, const QStyleOption *opt, QPainter *p,
                       const QWidget *w = nullptr) const override;
    void drawControl(ControlElement ce, const QStyleOption *opt, QPainter *p,
                     const QWidget *w = nullptr) const override;
    void drawComplexControl(ComplexControl cc, const QStyleOptionComplex *opt, QPainter *p,
                            const QWidget *w = nullptr) const override;
    QRect subControlRect(ComplexControl cc, const QStyleOptionComplex *opt, SubControl sc,
                         const QWidget *w = nullptr) const override;
    int pixelMetric(PixelMetric m, const QStyleOption *opt = nullptr, const QWidget *w = nullptr) const override;
    QSize sizeFromContents(ContentsType ct, const QStyleOption *opt, const QSize &size,
                           const QWidget *w = nullptr) const override;
    void polish(QWidget *w) override;
    using QProxyStyle::polish;

private:
    void drawPushButton(const QStyleOption *opt, QPainter *p, const QWidget *w) const;
    void drawFlatFrame(const QStyleOption *opt, QPainter *p, const QWidget *w) const;
    void drawHeader(const QStyleOption *opt, QPainter *p, const QWidget *w) const;
    void drawHeaderEmptyArea(const QStyleOption *opt, QPainter *p, const QWidget *w) const;
    void drawTabShape(const QStyleOption *opt, QPainter *p, const QWidget *w) const;
    void drawTabLabel(const QStyleOption *opt, QPainter *p, const QWidget *w) const;
    void drawStatusBar(const QStyleOption *opt, QPainter *p, const QWidget *w) const;
    void drawStatusBarItem(const QStyleOption *opt, QPainter *p, const QWidget *w) const;
    void drawSizeGrip(const QStyleOption *opt, QPainter *p, const QWidget *w) const;
    void drawMenuItem(const QStyleOption *opt, QPainter *p, const QWidget *w) const;
    void drawMenuBarItem(const QStyleOption *opt, QPainter *p, const QWidget *w) const;
    void drawComboBox(const QStyleOptionComplex *opt, QPainter *p, const QWidget *w) const;
    void drawSpinBox(const QStyleOptionComplex *opt, QPainter *p, const QWidget *w) const;
    void drawGroupBox(const QStyleOptionComplex *opt, QPainter *p, const QWidget *w) const;
    bool drawSpeedButton(const QStyleOptionComplex *opt, QPainter *p, const QWidget *w) const;
    void drawCheckBox(const QStyleOption *opt, QPainter *p) const;
    void drawRadioButton(const QStyleOption *opt, QPainter *p) const;
};

// The component that puts the flat look on the application's windows.
//
// It reaches the controls of every window that belongs to the application
// (a window with no parent window, and everything inside it, MDI children
// included): those that exist when it has been set up and those created
// later. A window that belongs to another window (a dialog created with a
// parent) keeps the standard look, and so does every control or menu whose
// "tag" property equals SkipTag, with everything inside it.
//
// Its properties are read once the event loop runs after construction (set
// them right after creating the component); from then on every qualifying
// control is given the look when it is first polished, that is before it
// is first shown.
class TEvXPStyle : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool Active READ Active WRITE SetActive)
    Q_PROPERTY(int SkipTag READ SkipTag WRITE SetSkipTag)
public:
    explicit TEvXPStyle(QObject *owner = nullptr);
    ~TEvXPStyle() override;

    // Whether the look is applied (default true). Turning it on applies it
    // to all windows at once; turning it off only stops it reaching new
    // controls, the styled ones keep the look.
    bool Active() const { return FActive; }
    void SetActive(bool value);
    // Controls and menus whose "tag" equals this value are left alone
    // (0: none); applies to controls met afterwards.
    int SkipTag() const { return FSkipTag; }
    void SetSkipTag(int value) { FSkipTag = value; }

    // Sets a named colour ("clEditBorder" ...) for every later painting in
    // the program; an unknown name changes nothing.
    void ChangeColor(const QString &Id, const QColor &Color);

    // Gives the look to the controls inside WinCtl (menus excepted).
    void InitControls(QWidget *WinCtl);
    // Gives the look to the menus and menu bars of the window FOwner.
    void InitMenus(QWidget *FOwner);

    // The style the styled controls carry.
    QStyle *Style() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Loaded();
    void InitAll();
    void Walk(QWidget *root, bool menus);
    bool Qualifies(QWidget *w) const;
    bool Skipped(const QWidget *w) const;
    void Hook(QWidget *w);
    bool InheritsLook(const QWidget *w) const;
    void KeepStandard(QWidget *w);

    bool FActive = true;
    int FSkipTag = 0;
    bool FLoading = true;
    TEvXPStylePainter *FStyle = nullptr;
    QSet<QWidget *> FHooked; // controls given the look
    QSet<QWidget *> FPinned; // controls kept on the standard style
};
