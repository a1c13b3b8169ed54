// Command requests on the reference host: the fixture, and the host's command objects as text.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/hart_fixture.h"

namespace testing_support {

using Lines = std::vector<std::string>;

// The whole response-code texts of the HART library and of the device, by their English part.
inline const std::map<std::string, std::string> kResponseTexts = {
    {"No specific error", "No specific error|fr|Pas d'erreur sp?cifique|de|Kein spez.Fehler|kt|tokuteino era-ha "
                          "arimasenn"},
    {"Invalid selection", "Invalid selection|fr|Mauvaise s?lection|de|Ung?ltige Wahl|kt|mukouna senntakudesu"},
    {"Value was too high", "Value was too high|fr|Val trop haute|de|Wert war zu hoch|kt|suutiga takasugimasu"},
    {"Value was too low", "Value was too low|fr|Val trop basse|de|Wert w.z.niedrig|kt|suutiga hikusugimasu"},
    {"Too few data bytes received", "Too few data bytes received|fr|Trop peu d'octets re?us|de|Zu wenig "
                                    "Datenbytes empfang|kt|tadasiku tuusinnsaremasenndesita"},
    {"Field device specific error", "Field device specific error|fr|Erreur sp?cifique instrument|de|Feldger?te-"
                                    "spez.Fehler|kt|fwi-rudodebaisu era-"},
    {"In write protect mode", "In write protect mode|fr|En mode protection d'?criture|de|Schreibschutz "
                              "aktiv|kt|kakikomikinnsi mo-do"},
    {"Set to nearest possible value", "Set to nearest possible value|fr|Prend la plus proche val possible|de|Auf "
                                      "n?chstm?gl.Wert gesetzt|kt|tikai ataini seltutosimasu"},
    {"Access restricted", "Access restricted|fr|Acc?s limit?|de|Zugriff eingeschr|kt|siyouseigennsareteimasu"},
    {"Busy", "Busy"},
    {"Lower range value too high", "Lower range value too high|fr|Val basse ?ch trop haute|de|Me?anfang zu "
                                   "hoch|kt|.b.Lower .e.rennzino ataiga takasugimasu"},
    {"Lower range value too low", "Lower range value too low|fr|Val basse ?ch trop basse|de|Me?anfang zu "
                                  "niedrig|kt|.b.Lower .e.rennzino ataiga hikusugimasu"},
    {"Upper range value too high", "Upper range value too high|fr|Valeur haute ?ch trop haute|de|Me?ende zu "
                                   "hoch|kt|.b.Upper .e.rennzino ataiga takasugimasu"},
    {"Upper range value too low", "Upper range value too low|fr|Valeur haute ?ch trop basse|de|Me?ende zu "
                                  "niedrig|kt|.b.Upper .e.rennzino ataiga hikusugimasu"},
    {"Lower range value and upper range value out of limits",
     "Lower range value and upper range value out of limits|fr|Valeurs haute et basse ?ch hors limites|de|"
     "Me?anfang und -ende au?erhalb Me?grenzen|kt|.b.Lower .e.rennzino ataito .b.Upper .e.rennzino ataiga "
     "rimiltutowo koeteimasu"},
    {"Span too small", "Span too small|fr|Etendue de mesure r?gl?e trop petite|de|Me?sp.zu klein|kt|supannwo "
                       "hirogetekudasai"},
    {"In multidrop mode", "In multidrop mode|fr|En mode multipoint|de|Multikommunikat.|kt|marutidoroltupu "
                          "mo-doni naltuteimasu"},
    {"Not in fixed current mode", "Not in fixed current mode|fr|Pas en mode courant constant|de|Stromausg.ni.auf "
                                  "Festwert|kt|kotei dennryuumo-doni naltuteimasenn"},
    {"Update fail", "Update fail|fr|La mise ? jour a ?chou?|de|Fehlerbehebung|kt|altupude-toni siltupaisimasita"},
    {"Update In progress", "Update In progress|fr|Mise ? jour en cours|de|Aktualis.in Arbeit|kt|altupude-to "
                           "ziltukoutyuudesu"},
    {"Invalid field device variable code", "Invalid field device variable code|fr|Mauvais code variable "
                                           "d'instrument|de|Ung?lt.Code:Feldger?te Variable|kt|mukouna "
                                           "fwi-rudodebaisuno koumokuko-dodesu"},
    {"Invalid unit", "Invalid unit|fr|Mauvaise unit?|de|Ung?lt.phys.Einh|kt|mukouna tannidesu"},
    {"Invalid poll address selection", "Invalid poll address selection"},
    {"Invalid mode selection", "Invalid mode selection"},
    {"Invalid date code detected", "Invalid date code detected"},
    {"Calculated Outputs not available in single sensor mode",
     "Calculated Outputs not available in single sensor mode"},
    // The device's own commands.
    {"Invalid Sensor Number", "|en|Invalid Sensor Number"},
    {"Unit, 4 & 20 mA set to new sensor limits",
     "Unit, 4 & 20 mA set to new sensor limits|fr|Unit? + 4 & 20 mA r?gl?s aux lim pour nouveau capteur|de|Einh.,4 "
     "& 20 mA auf neue Me?b.grenz.ges.|kt|tanni, 4 & 20 .b.mA.e.wo atarasiisennsa-rimiltutoni hennkousimasita"},
    {"Cannot change sensor to 'Not Used' when it set to PV, or PV is set to First Good, Average or Differential "
     "temperatures. You also need to ensure Hot Backup and Sensor Drift are disabled.",
     "Cannot change sensor to 'Not Used' when it set to PV, or PV is set to First Good, Average or Differential "
     "temperatures. You also need to ensure Hot Backup and Sensor Drift are disabled."},
    {"Invalid sensor connection code", "Invalid sensor connection code|fr|Mauvais code connexion capteur|de|"
                                       "Ung?lt.Code:Sensor-Anschlu?|kt|mukouna sennsa- setuzoku ko-dodesu"},
    {"Drift Alert or Hot Backup Enabled", "|en|Drift Alert or Hot Backup Enabled"},
    {"Trim type not set to user", "Trim type not set to user|fr|Type d'ajustage non pour utilisateur|de|Abgleichart "
                                  "ni.Anwender|kt|torimutaipuga yu-za-ni senntakusareteimasenn"},
    {"Invalid trim point unit code", "Invalid trim point unit code|fr|Mauvais code unit? de point d'ajustage|de|"
                                     "Ung?lt.Code:Einh.Abgleichpkt|kt|mukouna torimu poinnto tanniko-dodesu"},
    {"Invalid Calibration Mode", "|en|Invalid Calibration Mode"},
    {"Invalid decimal point option", "|en|Invalid decimal point option"},
    {"Invalid bar graph option", "|en|Invalid bar graph option"},
    {"Invalid meter display code", "|en|Invalid meter display code"},
    {"Invalid High Alarm Value", "|en|Invalid High Alarm Value"},
    {"Invalid High Saturation Value", "|en|Invalid High Saturation Value"},
    {"Invalid Low Alarm Value", "|en|Invalid Low Alarm Value"},
    {"Invalid Low Saturation Value", "|en|Invalid Low Saturation Value"},
    {"Cannot Modify Write Protect (LOI menu active)", "Cannot Modify Write Protect (LOI menu active)"},
    {"Invalid Password", "Invalid Password"},
    {"Invalid sensor type code", "Invalid sensor type code|fr|Mauvais code type de capteur|de|Ung?lt.Code:Typ "
                                 "Sensor|kt|mukouna sennsa-taipu ko-dodesu"},
    {"Invalid Drift Alert Mode", "|en|Invalid Drift Alert Mode"},
    {"Invalid Config for Drift Alert", "|en|Invalid Config for Drift Alert"},
    {"Cannot calculate a thermocouple resistance baseline. Please ensure active calibrator mode is off.",
     "Cannot calculate a thermocouple resistance baseline. Please ensure active calibrator mode is off."},
};

// A data item as text: "const 254", "var mask=0xF8", "var INFO INDEX", "none" for a run-time item
// left without a reference.
inline std::string ItemText(const refhost::DataItem& d) {
  // Kind 0 is a constant and leaves here, so the reference, mask and qualifier steps below run
  // only for the other kinds. A constant's text is its I2 value in decimal, so 254 gives "const
  // 254".
  if (d.Kind() == 0) {
    EXPECT_FALSE(d.Mask().has_value()) << "a constant gets no mask";
    return "const " + std::to_string(d.Constant().GetI2());
  }
  // The checks are EXPECT because gtest's ASSERT macros can't be used in a function that returns a
  // value. Execution goes on after a failure, so the lines below must cope with a value that isn't
  // there.
  EXPECT_TRUE(d.ReferenceSet()) << "SetReference is called even with nothing to set";
  // The reference may be null even though it was set. Such an item gets the name "none", and the
  // pointer is tested before each use.
  const auto* ref = refhost::Impl<refhost::ItemRef>(d.Reference().Get());
  std::string s = ref ? ref->Name().Str() : std::string("none");
  if (ref) {
    // Kind 0 is what the transcripts pass to ItemRef.Init for a reference they resolve as a
    // variable; item arrays use 8. A data item that points to anything but a variable fails here.
    EXPECT_EQ(ref->Kind(), 0) << s;
  }
  // Every item that isn't a constant must have had its mask set, even to 0. A 0 adds nothing to
  // the text, so an expected line without "mask=" means a mask of 0, not one left unset.
  EXPECT_TRUE(d.Mask().has_value()) << s;
  // value_or(0) keeps the dereference below from being reached when the mask is missing and the
  // expectation above has already failed.
  if (d.Mask().value_or(0) != 0) {
    char mask[32];
    // Two hex digits are the minimum width: 8 prints as 0x08 and 248 as 0xF8, while a wider mask
    // simply takes more digits. Eight digits still fit the buffer.
    std::snprintf(mask, sizeof mask, " mask=0x%02X", static_cast<unsigned>(*d.Mask()));
    s += mask;
  }
  // The parts come in a fixed order, mask, then INFO, then INDEX, and the expected lines must
  // spell them that way, as in "var mask=0xF8 INFO INDEX".
  if (d.InfoQualifier()) s += " INFO";
  if (d.IndexQualifier()) s += " INDEX";
  return s;
}

inline Lines ListText(const platform::ComPtr<host::IDataItemList>& list) {
  Lines out;
  // The result of Impl is dereferenced at once, so the list must exist. An existing list without
  // items gives empty Lines, and the order of the host's list is kept.
  for (const auto& item : refhost::Impl<refhost::DataItemList>(list.Get())->Items()) {
    out.push_back(ItemText(*refhost::Impl<refhost::DataItem>(item.Get())));
  }
  return out;
}

inline const refhost::Transaction& OnlyTransaction(const refhost::CmdAttrs& cmd) {
  const auto& transactions = cmd.Transactions().Transactions();
  // A wrong count is reported but doesn't stop the run: with two transactions the first is still
  // returned, and with none at(0) throws instead of reading past the end.
  EXPECT_EQ(transactions.size(), 1u);
  // The reference points into an object that the command's list holds, so use it only while the
  // command is alive.
  return *refhost::Impl<refhost::Transaction>(transactions.at(0).Get());
}

// "value TYPE English; ..." in the order of the list; every help is empty, and each whole text is
// checked against the known ones.
inline std::string CodesText(const refhost::CmdAttrs& c) {
  std::string s;
  for (const auto& code : refhost::Impl<refhost::ResponseCodeList>(c.ResponseCodes().Get())->Codes()) {
    const auto* rc = refhost::Impl<refhost::ResponseCode>(code.Get());
    EXPECT_TRUE(rc->HelpText().Identical(platform::Bstr("")));
    const auto text = rc->Description().Str();
    // An English part alone may carry its tag.
    const std::size_t from = text.starts_with("|en|") ? 4 : 0;
    // The search starts behind a leading tag, whose own bars would otherwise end the text at once.
    // "Invalid unit|fr|..." is cut at position 12. Where no bar follows, as in "Busy" or
    // "|en|Invalid Sensor Number", find returns npos, and substr takes the rest of the string.
    const auto english = text.substr(from, text.find('|', from) - from);
    const auto known = kResponseTexts.find(english);
    if (known == kResponseTexts.end()) {
      // An unknown text is a failure of its own, but the code still goes into the result, so the
      // comparison with the expected row shows where it stands.
      ADD_FAILURE() << "unknown text " << text;
    } else {
      // The lookup uses the English part alone, while this compares the translations and the tag
      // too. "|en|Invalid Password" would find its entry and still fail, because the table holds
      // that text untagged.
      EXPECT_EQ(text, known->second);
    }
    // The separator goes before each code but the first. Value and type must both be set, and the
    // type is used as an index into the name table, so it must lie within it.
    s += (s.empty() ? "" : "; ") + std::to_string(*rc->Value()) + " " +
         std::string(host::kResponseCodeTypeNames[*rc->Type()]) + " " + english;
  }
  return s;
}

// A command of one transaction as the host must hold it: its number and operation, the request
// and reply items as ListText gives them, the codes as CodesText gives them.
struct CommandRow {
  // Rows are aggregates, so a braced row without designators follows the order of these fields.
  std::string name;
  int number, operation;
  Lines request, reply;
  std::string codes;
};

// Every item registered and filled on demand; one command request at a time.
class CommandTest : public HartTest {
 protected:
  void Set(std::string_view variable, std::int16_t value) {
    // ASSERT leaves only this helper: the test is marked as failed but carries on with its next
    // statement. Set a value before the Get whose request should see it.
    ASSERT_TRUE(host->SetValue(variable, platform::Variant::I2(value))) << variable;
  }
  // The command as the host holds it after a request on a fresh object.
  const refhost::CmdAttrs& Get(std::string_view name) {
    EXPECT_EQ(AskAlone(host::ItemKind::COMMAND, name).status, platform::S_OK) << name;
    // Obj takes no name and relies on the request just made, so the two calls must stay together
    // in this order. Don't keep the returned reference across another Get.
    return Obj<refhost::CmdAttrs>();
  }
  // Each command of the rows as the host holds it after its request; its one transaction is
  // numbered 0, and nothing is logged.
  void ExpectCommands(const std::vector<CommandRow>& rows) {
    for (const auto& c : rows) {
      // The trace adds the command's name to each failure below, including those raised inside
      // OnlyTransaction, ListText and CodesText, which don't know it.
      SCOPED_TRACE(c.name);
      const auto& cmd = Get(c.name);
      EXPECT_EQ(cmd.Number(), c.number);
      EXPECT_EQ(cmd.Operation(), c.operation);
      const auto& t = OnlyTransaction(cmd);
      EXPECT_EQ(t.Number(), 0);
      // This one is an ASSERT because ListText dereferences the list. A failure ends the whole
      // loop, so the rows after it go unchecked.
      ASSERT_TRUE(t.Request()) << "an empty request list still exists";
      // Whole lists are compared, so a missing, extra or reordered item fails just as a wrong one
      // does.
      EXPECT_EQ(ListText(t.Request()), c.request);
      EXPECT_EQ(ListText(t.Reply()), c.reply);
      EXPECT_EQ(CodesText(cmd), c.codes);
      EXPECT_TRUE(host->Log().Messages().empty());
    }
  }
  std::pair<Lines, Lines> Lists(std::string_view name) {
    const auto& t = OnlyTransaction(Get(name));
    // The request items come first, the reply items second. Both are copied as text, so a test can
    // keep the pair, change a variable with Set and compare it with the pair from a second
    // request.
    return {ListText(t.Request()), ListText(t.Reply())};
  }
};

}  // namespace testing_support
