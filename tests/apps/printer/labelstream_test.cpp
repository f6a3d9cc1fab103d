/*
 * Cuts the same bytes into pieces of different sizes, feeds them to one stream and expects the
 * same jobs each time, since a connection may split a label anywhere. feedInPieces gathers what
 * each feed returns and asks for the unfinished rest only after the last piece. The tests cover
 * text between jobs, commands inside binary data, and formats too large to keep.
 */
#include <gtest/gtest.h>

#include "labelstream.h"
#include "printerlimits.h"

using virtualprinter::LabelStream;
using virtualprinter::StreamJob;

namespace {

struct Fed {
    std::vector<StreamJob> jobs;
    int queries = 0;
    std::optional<StreamJob> unfinished;
};

// The last piece is shortened to what remains, so sliced() never reaches past the end.
Fed feedInPieces(const QByteArray& sent, qsizetype piece) {
    LabelStream stream;
    Fed fed;
    for (qsizetype at = 0; at < sent.size(); at += piece) {
        LabelStream::Arrived arrived = stream.feed(QByteArrayView(sent).sliced(at, std::min(piece, sent.size() - at)));
        fed.jobs.insert(fed.jobs.end(), arrived.jobs.begin(), arrived.jobs.end());
        fed.queries += arrived.statusQueries;
    }
    fed.unfinished = stream.unfinished();
    return fed;
}

}  // namespace

TEST(LabelStream, JobsComeWholeHoweverTheBytesAreCut) {
    // The length is explicit because the data starts with a zero byte. Its ^XZ and ~HS lie within
    // the 8 bytes that ^GFB announces, so they must neither end the format nor count as a query.
    const QByteArray binary("\x00^XZ~HS\x01", 8);
    const QByteArray sent = "lixo\r\n^XA^FDUM^FS^XZ\r\n~HS^xa^FDDOIS~hs^FS^xz\r\n~DGR:LOGO.GRF,2,1,FF00\r\n"
                            "^XA^GFB,8,8,1," + binary + "^FS^XZ^XA^FDaberto";
    for (const qsizetype piece : {1, 2, 3, 7, 1000}) {
        const Fed fed = feedInPieces(sent, piece);
        EXPECT_EQ(fed.jobs, (std::vector<StreamJob>{{"^XA^FDUM^FS^XZ", 0},
                                                    {"^xa^FDDOIS~hs^FS^xz", 0},
                                                    {"~DGR:LOGO.GRF,2,1,FF00\r\n", 0},
                                                    {"^XA^GFB,8,8,1," + binary + "^FS^XZ", 0}}))
            << piece;
        // One query stands between formats and the other, in lower case, inside a field, where it
        // is counted and yet stays in the job's bytes.
        EXPECT_EQ(fed.queries, 2) << piece;
        EXPECT_EQ(fed.unfinished, (StreamJob{"^XA^FDaberto", 0})) << piece;
    }
}

TEST(LabelStream, AJobLargerThanThePrintersBufferIsRefusedKeepingItsStart) {
    const QByteArray start = "^XA^FO10,10^A0N,30,30^FD";
    const QByteArray huge = start + QByteArray(virtualprinter::kMaxFormatBytes + 100, 'X') + "^FS^XZ";
    // The last size ends a piece exactly where the huge job ends.
    for (const qsizetype piece : {qsizetype(65536), qsizetype(1'000'003), huge.size()}) {
        const Fed fed = feedInPieces(huge + "^XA^FDDEPOIS^FS^XZ", piece);
        ASSERT_EQ(fed.jobs.size(), 2u) << piece;
        // The size covers the whole job, although at most 4096 of its bytes are kept.
        EXPECT_EQ(fed.jobs[0].refusedSize, huge.size()) << piece;
        EXPECT_TRUE(fed.jobs[0].bytes.startsWith(start)) << piece;
        EXPECT_LE(fed.jobs[0].bytes.size(), 4096) << piece;
        EXPECT_EQ(fed.jobs[1], (StreamJob{"^XA^FDDEPOIS^FS^XZ", 0})) << piece;
    }
    // One that never ends is refused too when its sender leaves.
    const Fed endless = feedInPieces(start + QByteArray(virtualprinter::kMaxFormatBytes * 2, 'X'), 1 << 20);
    EXPECT_TRUE(endless.jobs.empty());
    ASSERT_TRUE(endless.unfinished);
    EXPECT_EQ(endless.unfinished->refusedSize, start.size() + virtualprinter::kMaxFormatBytes * 2);
}
