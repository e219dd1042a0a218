#include <QApplication>
#include <QGraphicsTextItem>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>
#include <QtCharts/QAreaSeries>
#include <QtTest/QtTest>

#include "output/screen_colours.h"
#include "ui/section/section_view.h"

using namespace hydrolark;
using namespace hydrolark::ui;

namespace {

const NumberTexts& Numbers() {
    static const NumberTexts numbers{QLocale(QLocale::English, QLocale::UnitedStates)};
    return numbers;
}

double PerPixel(const QValueAxis* axis, double pixels) {
    return (axis->max() - axis->min()) / pixels;
}

}  // namespace

class SectionViewTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void theDrawingFollowsThePalette_data() {
        QTest::addColumn<QColor>("base");
        QTest::addColumn<QColor>("text");
        QTest::newRow("light") << QColor(255, 255, 255) << QColor(0, 0, 0);
        QTest::newRow("dark") << QColor(42, 42, 42) << QColor(255, 255, 255);
    }

    // A dark palette gets a dark page with light labels and lines, not a
    // white picture in a dark window.
    void theDrawingFollowsThePalette() {
        QFETCH(QColor, base);
        QFETCH(QColor, text);
        const QPalette before = QApplication::palette();
        QPalette palette = before;
        palette.setColor(QPalette::Base, base);
        palette.setColor(QPalette::Text, text);
        QApplication::setPalette(palette);
        QCoreApplication::processEvents();
        const auto restore = qScopeGuard([&before] {
            QApplication::setPalette(before);
            QCoreApplication::processEvents();
        });
        SectionView view(TrapezoidSection(10, 1, 1, 2));
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        SectionChart* chart = view.chart();
        const QImage shot = chart->grab().toImage();
        // Between the chart's top and its plot: the page.
        const QRectF plot = chart->chart()->plotArea();
        QCOMPARE(QColor(shot.pixel(QPointF(plot.center().x(), plot.top() / 2).toPoint())), base);
        const auto readable = [&base](const QColor& c, double least) {
            return ContrastRatio(c, base) >= least;
        };
        QVERIFY(readable(chart->xAxis()->labelsBrush().color(), 4.5));
        QVERIFY(readable(chart->outline()->pen().color(), 3.0));
        QVERIFY(readable(chart->water()[0]->pen().color(), 3.0));
    }

    void theScalesShowRegionalNumbers_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("decimal");
        QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates) << ".";
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << ",";
    }

    // The scales write their numbers as the fields do: "0,5" where the
    // decimal symbol is a comma. Every tick has its label.
    void theScalesShowRegionalNumbers() {
        QFETCH(QLocale, locale);
        QFETCH(QString, decimal);
        const QLocale before;
        QLocale::setDefault(locale);
        const auto restore = qScopeGuard([&before] { QLocale::setDefault(before); });
        // A 1 ft pipe: its scales run in halves.
        SectionView view(PipeSection(1.0, 0.3, 0.917));
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const auto labels = [&view] {
            QStringList texts;
            for (QGraphicsItem* item : view.chart()->scene()->items()) {
                if (auto* text = dynamic_cast<QGraphicsTextItem*>(item)) {
                    if (!text->toPlainText().isEmpty()) {
                        texts << text->toPlainText();
                    }
                }
            }
            return texts;
        };
        QTRY_VERIFY(labels().size() >= 6);
        const QStringList fractions =
            labels().filter(QRegularExpression(QStringLiteral("^-?\\d+[.,]\\d+$")));
        QVERIFY2(!fractions.isEmpty(), qPrintable(labels().join(u' ')));
        for (const QString& f : fractions) {
            QVERIFY2(f.contains(decimal), qPrintable(f));
        }
    }

    void trapezoidDrawsOutlineAndOneWaterLineWithinTheAxes() {
        SectionView view(TrapezoidSection(10, 1, 1, 2));
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        SectionChart* chart = view.chart();
        QCOMPARE(chart->outline()->count(), 4);
        QCOMPARE(chart->water().size(), std::size_t{1});
        QCOMPARE(chart->water()[0]->at(0), QPointF(0.5, 2.024));
        QVERIFY(!chart->uniformAxes());
        QVERIFY(chart->xAxis()->min() < 0.1 && chart->xAxis()->max() > 14.9);
        QVERIFY(chart->yAxis()->min() < 0.024 && chart->yAxis()->max() > 2.424);
        QCOMPARE(view.windowTitle(), QStringLiteral("Hydrolark"));
        QCOMPARE(view.objectName(), QStringLiteral("frmSection"));
    }

    void pipeHasTheSameLengthPerUnitAcrossAndUp() {
        SectionView view(PipeSection(2.0, 0.6, 1.833));
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTest::qWait(20);
        SectionChart* chart = view.chart();
        QVERIFY(chart->uniformAxes());
        const QRectF area = chart->chart()->plotArea();
        QVERIFY(area.width() > area.height());
        // The chart fills the window and its plot takes most of it.
        QCOMPARE(chart->chart()->size().toSize(), view.size());
        QVERIFY(area.width() > 0.6 * view.width());
        const double across = PerPixel(chart->xAxis(), area.width());
        const double up = PerPixel(chart->yAxis(), area.height());
        QVERIFY2(std::abs(across - up) < 0.01 * up,
                 qPrintable(QStringLiteral("%1 vs %2 units per pixel").arg(across).arg(up)));
        QVERIFY(chart->yAxis()->min() < 0.02 && chart->yAxis()->max() > 2.02);
        QCOMPARE(chart->outline()->count(), 51);
    }

    void riverWaterBreaksIntoItsWetStretches() {
        const std::vector<SectionPoint> ground = {{0, 10}, {10, 2}, {20, 8}, {30, 3},
                                                  {35, 5}, {40, 1}, {50, 12}};
        SectionView view(RiverSection(ground, 5));
        SectionChart* chart = view.chart();
        QCOMPARE(chart->outline()->count(), 7);
        QCOMPARE(chart->water().size(), std::size_t{3});
        QCOMPARE(chart->water()[1]->at(0), QPointF(26, 5));
        QCOMPARE(chart->water()[1]->at(1), QPointF(35, 5));
        // Each wet stretch is shaded down to the ground beneath it.
        int areas = 0;
        for (QAbstractSeries* s : chart->chart()->series()) {
            if (auto* area = qobject_cast<QAreaSeries*>(s)) {
                ++areas;
                QVERIFY(area->lowerSeries());
                QCOMPARE(area->lowerSeries()->count(), 3);
            }
        }
        QCOMPARE(areas, 3);
    }

    void entryPointDrawsWhatTheFieldsSayAndAnEmptyDrawingOpensToo() {
        FieldTexts texts;
        texts.tbDepth = QStringLiteral("2");
        texts.tbBaseWidth = QStringLiteral("10");
        texts.tbSSL = QStringLiteral("1");
        texts.tbSSR = QStringLiteral("1");
        ChannelState state;
        state.ChanType = ChannelType::Trapezoidal;
        QWidget parent;
        // The points of the outline the opened view draws; -1 when none opened.
        const auto outlinePoints = [&] {
            int points = -1;
            QTimer::singleShot(0, [&points] {
                auto* view = qobject_cast<SectionView*>(QApplication::activeModalWidget());
                QVERIFY(view);
                points = view->chart()->outline()->count();
                view->close();
            });
            ShowSection(&parent, texts, state, Numbers());
            return points;
        };
        QCOMPARE(outlinePoints(), 4);

        texts.tbBaseWidth = QStringLiteral("wide");
        QCOMPARE(outlinePoints(), 0);
    }
};

QTEST_MAIN(SectionViewTest)
#include "section_view_test.moc"
