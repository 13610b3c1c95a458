// The language of the texts on screen. Catalogues are compiled into the
// client as ":/i18n/tarvik_<language>.qm"; the installation setting
// "language" chooses one ("en" keeps the English source texts), otherwise
// the system's languages choose, in their order of preference. A language
// without a catalogue shows English, with nothing said to the cashier.
// The catalogue also gives the layout direction: one that translates
// "QT_LAYOUT_DIRECTION" as "RTL" lays the window out right to left, which
// the window applies to all its items (mirror).
#pragma once
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QQuickWindow>
#include <memory>

class QTranslator;

class Language : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // Installs the catalogue for 'language' ("" for the system's languages)
    // in place of the one installed before, and sets the application's
    // layout direction from it. Answers the name of the catalogue file
    // installed ("tarvik_ar"), or "" when the texts stay English.
    static QString use(const QString &language);

    // Mirrors everything the window shows (anchors, rows, layouts, text
    // alignment, the controls' own parts, the popups) when the layout
    // direction is right to left; undoes it otherwise.
    Q_INVOKABLE static void mirror(QQuickWindow *window);
};

// The texts of a screen that speaks its own language beside the till's (the
// customer display): the catalogue of 'language', or, for an empty one, the
// till's own language. A language without a catalogue ("en" among them)
// shows the English source texts.
class TextCatalogue
{
public:
    explicit TextCatalogue(const QString &language);
    ~TextCatalogue();
    TextCatalogue(const TextCatalogue &) = delete;
    TextCatalogue &operator=(const TextCatalogue &) = delete;

    [[nodiscard]] QString translate(const char *context, const char *source) const;
    [[nodiscard]] Qt::LayoutDirection direction() const;

private:
    bool m_tillLanguage;
    std::unique_ptr<QTranslator> m_translator; // null: the source texts (or the till's)
};
