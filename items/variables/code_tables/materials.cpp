#include "items/variables/code_tables/table.h"

namespace items::vars {

// Materials of wetted parts, seals and fill, by name; the longer names and trademarks go in the helps.
DD_CODE_TABLE(material_code, 1, 253,
    Entry(0, "Carbon Steel|fr|Acier carbone|de|Stahl|kt|ka-bonn suti-ru", "Carbon Steel|de|Stahl|kt|ka-bonn suti-ru"),
    Entry(1, "304 SST|fr|Inox 304|de|Edelstahl 304|kt|304 .b.SST.e.",
          "304 Stainless Steel|de|Edelstahl 304|kt|304 sutennresu suti-ru"),
    Entry(2, "316 SST|fr|Inox 316|de|Edelstahl 316|kt|316 .b.SST.e.",
          "316 Stainless Steel|de|Edelst. 316, 1.4401|kt|316 sutennresu suti-ru"),
    Entry(3, "Hast-C|de|Hast-C|kt|hasuteroi-.b.C.e.", "Hastelloy C|kt|hasuteroi-.b.C.e."),
    Entry(4, "Monel|de|Monel|kt|moneru", "Monel|kt|moneru"),
    Entry(5, "Tantalum|fr|Tantale|de|Tantal|kt|tanntaru", "Tantalum|fr|Tantale|de|Tantal|kt|tanntaru"),
    Entry(6, "Titanium|fr|Titane|de|Titan|kt|titann", "Titanium|fr|Titane|de|Titan|kt|titann"),
    Entry(7, "Pt-Ir|de|Pt-Ir|kt|haltukinn irizyuumu",
          "Platinum-Iridium|fr|Platine-iridium|de|Platin-Iridium|kt|haltukinn-irizyuumu"),
    Entry(8, "Alloy 20|de|Alloy 20|kt|aroi 20", "Alloy 20|kt|aroi 20"),
    Entry(9, "Co-Cr-Ni|de|Ko-Cr-Ni|kt|.b.Co-Cr-Ni.e.",
          "Cobalt-Chromium-Nickel alloy"
          "|fr|Alliage cobalt-chrome-nickel"
          "|de|Kobalt-Chrom-Nickel-Legierung"
          "|kt|kobaruto-kuromu-niltukeru gokinn"),
    Entry(10, "PTFE|de|PTFE|kt|.b.PTFE.e.", "PTFE(Teflon)|fr|PTFE(t?flon)|kt|.b.PTFE(.e.tehuronn)"),
    Entry(11, "Viton|de|Viton|kt|baitonn", "Viton|kt|baitonn"),
    Entry(12, "Buna-N|de|Buna-N|kt|buna-.b.N.e.", "Buna-N|kt|buna-.b.N.e."),
    Entry(13, "Ethyl-Prop|fr|Ethyl-prop|de|Ethyl-Prop|kt|etirenn puropirenn",
          "Ethylene Propylene Rubber|fr|Caoutchouc ?thyl?ne-propyl?ne|kt|etirenn puropirenn gomu"),
    Entry(14, "Urethane|fr|Ur?thanne|de|Urethan|kt|uretann", "Urethane|fr|Ur?thanne|de|Urethan|kt|uretann"),
    Entry(15, "Gold monel|fr|Or Monel|de|Gold Monel|kt|kinnmeltuki moneru",
          "Gold plated Monel|fr|Monel plaqu? or|de|Monel, vergoldet|kt|kinnmeltuki moneru"),
    Entry(16, "Tefzel|de|Tefzel|kt|tehuzeru", "Tefzel|kt|tehuzeru"),
    Entry(17, "Ryton|de|Ryton|kt|raitonn", "Ryton|kt|raitonn"),
    Entry(18, "Ceramic|fr|C?ramique|de|Keramik|kt|seramiltuku", "Ceramic|fr|C?ramique|de|Keramik|kt|seramiltuku"),
    Entry(19, "316L SST|fr|Acier fin 316L 1.4404|de|Edelstahl 316L 1.4404|kt|316.b.L SST.e.",
          "316L Stainless Steel, 1.4404"
          "|fr|Acier inoxydable 316L, 1.4404"
          "|de|Edelstahl 316L, 1.4404"
          "|kt|316.b.L .e.sutennresu suti-ru"),
    Entry(20, "PVC|de|PVC|kt|.b.PVC.e.", "PVC|kt|.b.PVC.e."),
    Entry(21, "Nitrile Rubber|fr|Caoutchouc nitrile|de|Nitrile Gummi|kt|nitoriru gomu",
          "Nitrile Rubber|fr|Caoutchouc nitrile|de|Nitril Gummi|kt|nitoriru gomu"),
    Entry(22, "Kalrez|de|Kalrez|kt|karureltutu", "Kalrez|kt|karureltutu"),
    Entry(23, "Inconel|de|Inconel|kt|innkoneru", "Inconel|kt|innkoneru"),
    Entry(24, "Kynar|de|Kynar|kt|kaina-", "Kynar|kt|kaina-"),
    Entry(25, "Al|de|Al|kt|aruminiumu", "Aluminum|fr|Aluminium|de|Aluminium|kt|aruminiumu"),
    Entry(26, "Nickel|de|Nickel|kt|niltukeru", "Nickel|kt|niltukeru"),
    Entry(27, "FEP|de|FEP|kt|.b.FEP.e.",
          "Perfluoraethylenpropylene.|fr|Poly(?thyl?ne/propyl?ne) perfluor?.|de|Perfluor?thylenpropylen."),
    Entry(28, "316 SST Ti|fr|Inox 316 Ti|de|1.4571|kt|316 .b.SST Ti.e.",
          "316 Stainless steel Ti, 16-18% Chromium, 10-14% Nickel, 2-3% Molybdan."
          "|fr|Acier inoxydable 316 Ti, chrome 16-18%, Nickel 10-14%, Molybd?ne 2-3%."
          "|de|Edelstahl Ti, 16-18% Chrom, 10-14% Nickel, 2-3% Molybd?n."
          "|kt|316 sutennresu suti-ru .b.Ti.e., 16-18% kuromu, 10-14% niltukeru, 2-3% moribudenn"),
    Entry(30, "Hast-C276|de|Hast-C276|kt|hasuteroi-.b.C276.e.", "Hastelloy C276|kt|hasuteroi-.b.C276.e."),
    Entry(31, "4401|kt|4401",
          "4401- Material that may be referenced by Klinger compound No. C4401"
          "|fr|4401 Mat?riau pouvant ?tre r?f?renc? par Klinger compound No. C4401"
          "|de|4401 - Material, das durch Klinger compound No. C4401 referenziert werden darf"
          "|kt|4401- zaisitu, .b.Klinger compound No. C4401.e.wo sannsyousitekudasai"),
    Entry(32, "Thermotork|kt|sa-moto-ku",
          "Thermotork- trademark gasket material"
          "|fr|Thermotork- mat?riau de joint, marque d?pos?e"
          "|de|Thermotork- Dichtungswerkstoff, eingetragene Marke"
          "|kt|sa-moto-ku- syouhyou no gasuketto zairyou"),
    Entry(33, "Grafoil|kt|gurafwoiru",
          "Grafoil- flexible graphite gasket material, trademark"
          "|fr|Grafoil- joint en graphite flexible, marque d?pos?e"
          "|de|Grafoil- Dichtungswerkstoff aus flexiblem Graphit, eingetragene Marke"
          "|kt|gurafwoiru- syouhyou no hurekisiburu gurafwaito gasuketto zairyou"),
    Entry(34,
          "PTFE coated 316L SST"
          "|fr|Rev?tement PTFE 316L, acier inoxydable"
          "|de|PTFE-beschichtet 316L Stainless Steel"
          "|kt|.b.PTFE .e.ko-to 316.b.L SST.e.",
          "PTFE(Teflon) coated 316L Stainless Steel"
          "|fr|Acier inoxydable 316L rev?tu de PTFE(t?flon)"
          "|de|Edelstahl 316L, beschichtet mit PTFE(Teflon)"
          "|kt|.b.PTFE(.e.tehuronn) ko-to 316.b.L .e.sutennresu suti-ru"),
    Entry(35,
          "Gold plated Hast C276|fr|Hast C276, plaqu? or|de|Hast C276, vergoldet|kt|kinnmeltuki hasuteroi .b.C276.e.",
          "Gold plated Hastelloy C276"
          "|fr|Hastelloy C276, plaqu? or"
          "|de|Hastelloy C276, vergoldet"
          "|kt|kinnmeltuki hasuteroi-.b.C276.e."),
    Entry(36, "PTFE Glass|fr|Verre PTFE|de|PTFE Glas|kt|garasu iri .b.PTFE.e.",
          "Glass filled PTFE(Teflon)"
          "|fr|PTFE(t?flon) charg? de verre"
          "|de|Glasgef?lltes PTFE(Teflon)"
          "|kt|garasu iri .b.PTFE(.e.tehuronn)"),
    Entry(37, "PTFE Graphite|fr|Graphite PTFE|de|PTFE Graphit|kt|gurafwaito iri .b.PTFE.e.",
          "Graphite filled PTFE(Teflon)"
          "|fr|PTFE(t?flon) charg? de graphite"
          "|de|Graphitgef?lltes PTFE(Teflon)"
          "|kt|gurafwaito iri .b.PTFE(.e.tehuronn)"),
    Entry(38, "Aflas", "Aflas"),
    Entry(234, "PTFE/Hastelloy",
          "Poly Tetra Fluoro Ethylene/Hastelloy- Type of O-Ring material, known as Turcon Variseal H."),
    Entry(235, "SST CF-8M", "Cast Stainless Steel CF-8M"),
    Entry(236, "Hastelloy C/SST|fr|Hast-C276/inox|de|Hast-C276/Edelstahl", "Hastelloy C/Stainless Steel."),
    Entry(237, "gold plated SST|de|Vergoldeter Edelstahl", "Gold plated Stainless Steel"),
    Entry(239, "Monel-400|de|Monel-400|kt|moneru-400", "Monel 400|kt|moneru 400"),
    kNotUsed250,
    kNone251,
    kUnknown252,
    kSpecial253);

}  // namespace items::vars
