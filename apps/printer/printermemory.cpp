/*
 * Applies to the printer's memory what a job stores, deletes or assigns. take walks the commands
 * in order and keeps graphics, formats and font letters in maps of their own. Names go through
 * objectName first, so a lookup must use that same form. Graphics and formats share one byte
 * budget: makeRoom has to accept and book a size before the object enters its map, and remove
 * gives the bytes back.
 */
#include "printermemory.h"

#include <QRegularExpression>

#include "graphicdata.h"
#include "printerlimits.h"

namespace virtualprinter {

namespace {

qsizetype sizeOf(const std::vector<ZplCommand>& commands) {
    qsizetype size = 0;
    // The extra byte counts the prefix (^ or ~), which is held apart from the code.
    for (const ZplCommand& c : commands) size += c.code.size() + c.parameters.size() + 1;
    return size;
}

qsizetype sizeOf(const QImage& image) { return image.sizeInBytes(); }

}  // namespace

QString PrinterMemory::objectName(QByteArrayView name, const char* extension) {
    QString text = QString::fromLatin1(name).trimmed().toUpper();
    if (!text.contains(QLatin1Char(':'))) text.prepend(QStringLiteral("R:"));
    // The dot is looked for only after the drive. "logo" with ".ZPL" becomes "R:LOGO.ZPL", while
    // "e:logo.grf" only changes case.
    if (!text.section(QLatin1Char(':'), 1).contains(QLatin1Char('.')) && *extension) text += QLatin1String(extension);
    return text;
}

JobEffect PrinterMemory::take(const std::vector<ZplCommand>& commands) {
    JobEffect effect;
    effect.prints = false;
    for (auto c = commands.begin(); c != commands.end(); ++c) {
        const QByteArray name = c->name();
        if (name == "^XA") {
            effect.prints = true;
        } else if (name == "~DG") {
            downloadGraphic(*c, effect);
        } else if (name == "^ID") {
            remove(c->parameter(0));
        } else if (name == "^CW" && !c->parameter(0).isEmpty()) {
            fonts_[char(QChar::toUpper(c->parameter(0)[0]))] = objectName(c->parameter(1), "");
        } else if (name == "^DF") {
            // The rest of the format is stored, not printed.
            const QString stored = objectName(c->parameter(0), ".ZPL");
            auto format = std::make_shared<std::vector<ZplCommand>>(c + 1, commands.end());
            // The closing ^XZ is left out, since a recall puts these commands in the middle of
            // another format.
            if (!format->empty() && format->back().name() == "^XZ") format->pop_back();
            if (makeRoom(stored, sizeOf(*format), effect)) {
                formats_[stored] = std::move(format);
                effect.stored << stored;
            }
            effect.prints = false;
            break;
        }
    }
    return effect;
}

const QImage* PrinterMemory::graphic(const QString& name) const {
    const auto found = graphics_.constFind(name);
    // The pointer leads into the map, so it holds only until the memory next changes.
    return found == graphics_.constEnd() ? nullptr : &found.value();
}

StoredFormat PrinterMemory::format(const QString& name) const { return formats_.value(name); }

bool PrinterMemory::makeRoom(const QString& name, qsizetype size, JobEffect& effect) {
    // Zero for a new name. A replacement counts by its difference: with 100 bytes held, 50 in
    // place of 30 gives 120. A refusal changes nothing, so the older object stays.
    const qsizetype replaced = sizes_.value(name);
    if (bytes_ - replaced + size > kMaxStoredBytes) {
        effect.notes << QStringLiteral("not stored: %1 (the printer's memory is full)").arg(name);
        return false;
    }
    bytes_ += size - replaced;
    sizes_[name] = size;
    ++version_;
    return true;
}

// ~DGd:o.x,t,w,data
void PrinterMemory::downloadGraphic(const ZplCommand& command, JobEffect& effect) {
    const QString name = objectName(command.parameter(0), ".GRF");
    const GraphicLayout layout{command.number(1, 0), command.number(2, 0)};
    DecodedGraphic graphic = decodeGraphic(command.rest(3), layout, GraphicEncoding::AsciiHex, kMaxFormatBytes);
    if (!graphic.problem.isEmpty()) {
        effect.notes << QStringLiteral("not stored: %1 (%2)").arg(name, graphic.problem);
        return;
    }
    if (makeRoom(name, sizeOf(graphic.image), effect)) {
        graphics_[name] = std::move(graphic.image);
        effect.stored << name;
    }
}

// ^IDd:o.x, with * and ? standing for any characters.
void PrinterMemory::remove(QByteArrayView pattern) {
    // A pattern without an extension gets .GRF: "*" becomes "R:*.GRF", while "*.*" reaches the
    // formats on R: too.
    const QRegularExpression matches(QRegularExpression::wildcardToRegularExpression(objectName(pattern, ".GRF")));
    const auto drop = [&](auto& objects) {
        for (auto it = objects.begin(); it != objects.end();) {
            if (!matches.match(it.key()).hasMatch()) {
                ++it;
                continue;
            }
            // The size is taken while the iterator still has its key, because erase invalidates
            // it.
            bytes_ -= sizes_.take(it.key());
            it = objects.erase(it);
            ++version_;
        }
    };
    drop(graphics_);
    drop(formats_);
}

}  // namespace virtualprinter
