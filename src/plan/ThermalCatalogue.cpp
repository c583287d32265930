// SPDX-License-Identifier: GPL-3.0-or-later
#include "ThermalCatalogue.h"

#include "ProgramIdentity.h"
#include "ThermalModelFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

// The two models of the first catalogue, with the figures they were
// published with.
ThermalModel firstModel(const QString &name, double focalLength, double horizontalFov,
                        double verticalFov, double minimumFocus)
{
    ThermalModel m;
    m.name = name;
    m.resolutionWidth = 256;
    m.resolutionHeight = 192;
    m.pixelSize = 12;
    m.focalLength = focalLength;
    m.horizontalFov = horizontalFov;
    m.verticalFov = verticalFov;
    m.minimumFocus = minimumFocus;
    // forLens() matches 3.2 and 7.0 exactly, so the focal lengths makeBuiltIns() passes must stay
    // these literals; any other value would get the default criteria instead.
    m.criteria = ThermalCriteria::forLens(focalLength);
    return m;
}

// A generic model of a common uncooled format: named by format, pitch and
// lens only, its fields from the lens formula.
ThermalModel genericModel(int width, int height, int pitch, double focalLength)
{
    ThermalModel m;
    m.name = QStringLiteral("%1*%2-%3um@%4mm").arg(width).arg(height).arg(pitch).arg(focalLength);
    m.resolutionWidth = width;
    m.resolutionHeight = height;
    m.pixelSize = pitch;
    m.focalLength = focalLength;
    // The nearest focus is not set for a generic model: it stays 0, not known, which check()
    // accepts.
    m.horizontalFov = ThermalModel::fieldOfView(width, pitch, focalLength);
    m.verticalFov = ThermalModel::fieldOfView(height, pitch, focalLength);
    m.criteria = ThermalCriteria::defaults();
    return m;
}

QList<ThermalModel> makeBuiltIns()
{
    QList<ThermalModel> list{firstModel(QStringLiteral("256*192@3.2mm"), 3.2, 56.0, 42.2, 0.5),
                             firstModel(QStringLiteral("256*192@7mm"), 7.0, 24.8, 18.7, 1.0)};
    struct Format
    {
        int width;
        int height;
        QList<double> lenses;
    };
    // The lenses each format is usually sold with: short lenses for the
    // small detectors, long ones for the large.
    const Format formats[] = {
        {256, 192, {7.5, 9.1, 13, 15, 19, 25}},
        {384, 288, {7.5, 9.1, 13, 15, 19, 25, 35, 50}},
        {640, 512, {9.1, 13, 15, 19, 25, 35, 50, 75}},
        {1280, 1024, {19, 25, 35, 50, 75}},
    };
    // Every lens is paired with both pitches: 27 lens entries make 54 generic models, 56 with the
    // two first ones.
    for (const Format &f : formats) {
        for (int pitch : {12, 17}) {
            for (double lens : f.lenses)
                list.append(genericModel(f.width, f.height, pitch, lens));
        }
    }
    std::stable_sort(list.begin(), list.end(), ThermalCatalogue::lessThan);
    return list;
}

} // namespace

bool ThermalCatalogue::lessThan(const ThermalModel &a, const ThermalModel &b)
{
    // The areas are 64-bit because a side may be 100000 pixels, and 100000 x 100000 does not fit a
    // 32-bit int.
    const qint64 areaA = qint64(a.resolutionWidth) * a.resolutionHeight;
    const qint64 areaB = qint64(b.resolutionWidth) * b.resolutionHeight;
    // Earlier members outweigh later ones: 12 µm with a 25 mm lens comes before 17 µm with 7.5 mm
    // on the same sensor. The name comes last, so models with equal figures still have a fixed
    // order.
    return std::make_tuple(areaA, a.resolutionWidth, a.pixelSize, a.focalLength, a.name)
        < std::make_tuple(areaB, b.resolutionWidth, b.pixelSize, b.focalLength, b.name);
}

const QList<ThermalModel> &ThermalCatalogue::builtInModels()
{
    // Built on the first call and never changed afterwards, which keeps the pointers
    // builtInModel() returns valid while the program runs.
    static const QList<ThermalModel> models = makeBuiltIns();
    return models;
}

const ThermalModel *ThermalCatalogue::builtInModel(const QString &name)
{
    for (const ThermalModel &m : builtInModels()) {
        if (m.name == name)
            return &m;
    }
    return nullptr;
}

QString ThermalCatalogue::defaultUserFile()
{
    return ProgramIdentity::dataFolder() + QStringLiteral("/thermal-models.json");
}

ThermalCatalogue::ThermalCatalogue(const QString &userFile)
    : m_userFile(userFile)
{
}

bool ThermalCatalogue::load(QString *error)
{
    // Both members are reset first, so loading again replaces the earlier models, and a failed
    // load leaves none of them behind.
    m_user.clear();
    m_keepUnreadable = false;
    if (m_userFile.isEmpty() || !QFileInfo::exists(m_userFile))
        return true;
    // The built-in names go to the reader as reserved, because find() asks the built-in models
    // first and would never reach a user model of the same name.
    QSet<QString> reserved;
    for (const ThermalModel &m : builtInModels())
        reserved.insert(m.name);
    const ThermalModelFile::Result read = ThermalModelFile::readFile(m_userFile, reserved);
    if (!read.fatal.isEmpty() || !read.errors.isEmpty()) {
        // A single bad row rejects the whole file. Taking only the sound rows would let the next
        // save() write those and drop the rest.
        m_keepUnreadable = true;
        if (error) {
            *error = !read.fatal.isEmpty() ? read.fatal
                                           : QStringLiteral("line %1: %2 %3")
                                                 .arg(read.errors.first().line)
                                                 .arg(read.errors.first().field, read.errors.first().reason);
        }
        return false;
    }
    m_user = read.models;
    std::stable_sort(m_user.begin(), m_user.end(), lessThan);
    return true;
}

bool ThermalCatalogue::save(QString *error)
{
    if (m_userFile.isEmpty()) {
        if (error)
            *error = QStringLiteral("no file for the user's models");
        return false;
    }
    const QString folder = QFileInfo(m_userFile).absolutePath();
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("%1: the folder cannot be made").arg(QDir::toNativeSeparators(folder));
        return false;
    }
    // This must come before the write, which replaces the file. If the file has vanished since
    // load(), there is nothing to keep.
    if (m_keepUnreadable && QFileInfo::exists(m_userFile)) {
        const QString aside = m_userFile + QStringLiteral(".unreadable");
        // QFile::copy() does not overwrite, so a copy set aside earlier has to go first.
        QFile::remove(aside);
        if (!QFile::copy(m_userFile, aside)) {
            if (error)
                *error = QStringLiteral("%1: the unreadable file could not be kept aside")
                             .arg(QDir::toNativeSeparators(m_userFile));
            return false;
        }
        // Cleared only once the copy exists; after a failed copy the next save() tries again, and
        // the unreadable file is still in place.
        m_keepUnreadable = false;
    }
    return ThermalModelFile::writeFile(m_userFile, m_user, ThermalModelFile::Json, error);
}

QList<ThermalCatalogue::Entry> ThermalCatalogue::entries() const
{
    QList<Entry> list;
    for (const ThermalModel &m : builtInModels())
        list.append({m, BuiltIn});
    for (const ThermalModel &m : m_user)
        list.append({m, User});
    std::stable_sort(list.begin(), list.end(),
                     [](const Entry &a, const Entry &b) { return lessThan(a.model, b.model); });
    return list;
}

const ThermalModel *ThermalCatalogue::find(const QString &name) const
{
    // The pointer for a user model points into m_user, so use it before the next load, put, remove
    // or merge changes that list.
    if (const ThermalModel *m = builtInModel(name))
        return m;
    for (const ThermalModel &m : m_user) {
        if (m.name == name)
            return &m;
    }
    return nullptr;
}

bool ThermalCatalogue::isUser(const QString &name) const
{
    return std::any_of(m_user.cbegin(), m_user.cend(), [&](const ThermalModel &m) { return m.name == name; });
}

bool ThermalCatalogue::putUserModel(const ThermalModel &model, const QString &replacing)
{
    // All refusals come before the first change, so false means the user models are as they were.
    if (!model.check().isNull() || isBuiltIn(model.name))
        return false;
    // Keeping the same name is an edit, not a clash. Renaming "A" to "B" is refused only when
    // another user model is already called "B".
    if (model.name != replacing && isUser(model.name))
        return false;
    // Replacing an existing model frees its row, so a full catalogue can still be edited. A
    // `replacing` that names no user model counts as an addition and needs a free row.
    if ((replacing.isEmpty() || !isUser(replacing)) && m_user.size() >= ThermalModelFile::MaxRows)
        return false;
    if (!replacing.isEmpty())
        removeUserModel(replacing);
    m_user.append(model);
    std::stable_sort(m_user.begin(), m_user.end(), lessThan);
    return true;
}

bool ThermalCatalogue::removeUserModel(const QString &name)
{
    // Names are unique, so the first match is the only one, and taking it out leaves the rest in
    // order without a new sort.
    for (int i = 0; i < m_user.size(); ++i) {
        if (m_user.at(i).name == name) {
            m_user.removeAt(i);
            return true;
        }
    }
    return false;
}

int ThermalCatalogue::mergeUserModels(const QList<ThermalModel> &models)
{
    // A trial count before anything changes: the set holds each name once, so replacements and
    // repeats take no extra row. With A, B and C here, merging B, D and D gives 4 names.
    QSet<QString> names;
    for (const ThermalModel &m : m_user)
        names.insert(m.name);
    for (const ThermalModel &m : models) {
        if (!isBuiltIn(m.name) && m.check().isNull())
            names.insert(m.name);
    }
    if (names.size() > ThermalModelFile::MaxRows)
        return -1;
    int replaced = 0;
    for (const ThermalModel &m : models) {
        // Skips the same models the count above left out; if the two tests differed, the limit
        // would be checked against the wrong total. When a name comes twice in the list, the later
        // model stays.
        if (isBuiltIn(m.name) || !m.check().isNull())
            continue;
        if (removeUserModel(m.name))
            ++replaced;
        m_user.append(m);
    }
    std::stable_sort(m_user.begin(), m_user.end(), lessThan);
    return replaced;
}

QStringList ThermalCatalogue::differingModels(const QList<ThermalModel> &models) const
{
    QStringList names;
    for (const ThermalModel &m : models) {
        const ThermalModel *local = find(m.name);
        // A record without criteria of its own is computed with the rule
        // for its lens: those are the figures it stands for.
        ThermalModel own = m;
        if (!own.criteria.isSet())
            own.criteria = ThermalCriteria::forLens(own.focalLength);
        // A model whose name is unknown here is not listed, as there is nothing to compare it
        // with.
        if (local && !local->sameFigures(own) && !names.contains(m.name))
            names.append(m.name);
    }
    return names;
}
