#pragma once

#include "labels/printersend.h"
#include "platform/core/exceptions.h"
#include "support/qstringprinter.h"

// The message EnviaDadosImpressora raises; empty when it raises nothing.
inline QString sendFailure(const QString& data, const QString& port) {
    try {
        EnviaDadosImpressora(data, port);
    } catch (const platform::Exception& error) {
        return error.message();
    }
    return {};
}
