#include "exchange/gml/gmldefaultlabels.h"

#include <gtest/gtest.h>

namespace {

// The texts the map shows for features whose labels the file leaves empty.
TEST(GmlDefaultLabels, TextsFromTheFeaturesAttributes)
{
    struct Case
    {
        const char* elementName;
        const char* attrs;
        int btVersion;
        const char* expected;
    } cases[] = {
        // A conduit: the twelfth letter of its name, its diameter, out of use.
        {"ges:GES_PrzewodWodociagowy", "srednica=110", 2, "w110"},
        {"ges:GES_PrzewodWodociagowy", "srednica=110;eksploatacja=n", 2, "w110-n"},
        {"ges:GES_PrzewodWodociagowy", "liczbaPrzewodow=2;przebieg=n;srednica=110", 2, "2nw110"},
        {"ges:GES_PrzewodWodociagowy", "srednica=0;wymiarPionowy=80;wymiarPoziomy=120", 2, "w80/120"},
        {"ges:GES_PrzewodWodociagowy", "srednica=110;istnienie=p", 2, "proj.w"},
        {"ges:GES_PrzewodKanalizacyjny", "srednica=300;istnienie=b", 2, "bud.k"},
        {"ges:GES_PrzewodNiezidentyfikowany", "", 2, "z"},
        // Version 1 knows no counts, uses or planned conduits.
        {"ges:GES_PrzewodWodociagowy", "liczbaPrzewodow=2;srednica=110;istnienie=p", 1, "w110"},
        {"egb:EGB_DzialkaEwidencyjna", "idDzialki=146518_8.0001.12/3", 2, "12/3"},
        {"egb:EGB_BlokBudynku", "rodzajBloku=1;numerNajwyzszejKondygnacji=4", 2, "4"},
        {"egb:EGB_BlokBudynku", "rodzajBloku=3;numerNajnizszejKondygnacji=-1;numerNajwyzszejKondygnacji=4", 2, "-1/4"},
        {"egb:EGB_BlokBudynku", "rodzajBloku=2;numerNajnizszejKondygnacji=0", 2, ""},
        {"bdz:BDZ_Skarpa", "rodzaj=x", 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.elementName) + " " + c.attrs);
        EXPECT_EQ(DefaultLabelText(c.attrs, c.elementName, c.btVersion), c.expected);
    }
}

} // namespace
