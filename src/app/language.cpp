#include "language.h"
#include "utils/log.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QQmlContext>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTranslator>
#include <memory>

namespace {

const QString kDirectory = QStringLiteral(":/i18n");
const QString kPrefix = QStringLiteral("tarvik_");
// A language, with a country or script after "_" ("ar", "ar_AE", "en_XA"):
// never a path.
const QRegularExpression kLanguageName(QStringLiteral("^[A-Za-z]{2,3}(_[A-Za-z0-9]{2,8})*$"));

// Texts that Qt itself draws on our screens (the buttons of a dialog) and
// the layout direction: the catalogues carry them under Qt's own contexts.
[[maybe_unused]] const char *const kQtTexts[] = {
    //: Layout direction of the language: "LTR" (left to right) or "RTL" (right to left). Not a text on screen.
    QT_TRANSLATE_NOOP("QGuiApplication", "QT_LAYOUT_DIRECTION"),
    //: Button of a confirmation dialog.
    QT_TRANSLATE_NOOP("QPlatformTheme", "OK"),
    //: Button of a confirmation dialog.
    QT_TRANSLATE_NOOP("QPlatformTheme", "Cancel"),
};

std::unique_ptr<QTranslator> &installed()
{
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

// Loads the catalogue of the language named by the setting, or of the
// first system language that has one.
std::unique_ptr<QTranslator> load(const QString &language)
{
    auto translator = std::make_unique<QTranslator>();
    bool loaded = false;
    if (language.isEmpty()) {
        loaded = translator->load(QLocale::system(), QStringLiteral("tarvik"), QStringLiteral("_"), kDirectory);
    } else if (kLanguageName.match(language).hasMatch()) {
        // "ar_AE" falls back to "ar"; "en" finds nothing and stays English.
        loaded = translator->load(kPrefix + language, kDirectory);
    }
    if (!loaded)
        return nullptr;
    return translator;
}

} // namespace

QString Language::use(const QString &language)
{
    if (installed()) {
        QCoreApplication::removeTranslator(installed().get());
        installed().reset();
    }
    installed() = load(language.trimmed());
    QString name;
    if (installed()) {
        QCoreApplication::installTranslator(installed().get());
        name = QFileInfo(installed()->filePath()).completeBaseName();
        qCInfo(lcTarvik).noquote() << "texts from" << name;
    } else if (!language.isEmpty() && language != u"en") {
        qCInfo(lcTarvik).noquote() << "no catalogue for" << language << "- the texts stay English";
    }
    const bool rightToLeft = QCoreApplication::translate("QGuiApplication", "QT_LAYOUT_DIRECTION") == u"RTL";
    QGuiApplication::setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    return name;
}

void Language::mirror(QQuickWindow *window)
{
    if (!window)
        return;
    // The window's root item has no QML context of its own: the window's
    // context knows Qt Quick's attached LayoutMirroring.
    QQmlContext *context = qmlContext(window);
    QQuickItem *root = window->contentItem();
    QQmlProperty(root, QStringLiteral("LayoutMirroring.enabled"), context).write(QGuiApplication::isRightToLeft());
    QQmlProperty(root, QStringLiteral("LayoutMirroring.childrenInherit"), context).write(true);
}

TextCatalogue::TextCatalogue(const QString &language)
    : m_tillLanguage(language.trimmed().isEmpty())
    , m_translator(m_tillLanguage ? nullptr : load(language.trimmed()))
{
}

TextCatalogue::~TextCatalogue() = default;

QString TextCatalogue::translate(const char *context, const char *source) const
{
    if (m_tillLanguage)
        return QCoreApplication::translate(context, source);
    const QString text = m_translator ? m_translator->translate(context, source) : QString();
    return text.isEmpty() ? QString::fromUtf8(source) : text;
}

Qt::LayoutDirection TextCatalogue::direction() const
{
    return translate("QGuiApplication", "QT_LAYOUT_DIRECTION") == u"RTL" ? Qt::RightToLeft : Qt::LeftToRight;
}
