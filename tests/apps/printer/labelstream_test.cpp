#include <gtest/gtest.h>

#include "labelstream.h"

using virtualprinter::LabelStream;

TEST(LabelStream, FormatsComeWholeHoweverTheBytesAreCut) {
    const QByteArray sent = "lixo\r\n^XA^FDUM^FS^XZ\r\n~HS^xa^FDDOIS~hs^FS^xz\r\n^XA^FDaberto";
    for (const qsizetype piece : {1, 2, 3, 7, 1000}) {
        LabelStream stream;
        std::vector<QByteArray> formats;
        int queries = 0;
        for (qsizetype at = 0; at < sent.size(); at += piece) {
            const LabelStream::Arrived arrived = stream.feed(sent.mid(at, piece));
            formats.insert(formats.end(), arrived.formats.begin(), arrived.formats.end());
            queries += arrived.statusQueries;
        }
        EXPECT_EQ(formats, (std::vector<QByteArray>{"^XA^FDUM^FS^XZ", "^xa^FDDOIS~hs^FS^xz"})) << piece;
        EXPECT_EQ(queries, 2) << piece;
        EXPECT_EQ(stream.unfinished(), QByteArray("^XA^FDaberto")) << piece;
    }
}
