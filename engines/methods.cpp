/*
 * Puts a method's label, help and class flags on its host object; the second Build makes the texts
 * from the table and passes them to the first.
 */
#include "engines/methods.h"

#include "engines/flags.h"

namespace engines::methods {


platform::ComPtr<host::IMethodAttrs> Build(const MethodAttrs& attrs, const MethodTexts& texts, Context context,
                                           platform::ComPtr<host::IMethodAttrs>& Obj) {
  using enum MethodAttrs::Order;
  // An order that is neither of the two tested here sets the label alone.
  if (attrs.order == HelpThenLabel) Check(Need(Obj)->SetHelp(texts.help));
  Check(Need(Obj)->SetLabel(texts.label));
  if (attrs.order == LabelThenHelp) Check(Obj->SetHelp(texts.help));
  // Without classes the set is not even fetched, so its flags stay as the host had them.
  if (!attrs.classes.empty()) {
    ComPtr<host::IMethodClassSet> classes;
    Check(Obj->GetClassSet(classes.Put()));
    engines::ResetMethodClassSet(context, classes);
    for (std::int32_t entry : attrs.classes) {
      // Lets go of the previous set before Put receives the next one.
      classes.Reset();
      Check(Obj->GetClassSet(classes.Put()));
      Check(Need(classes)->SetClass(entry, platform::VARIANT_TRUE));
    }
  }
  return Obj;
}

platform::ComPtr<host::IMethodAttrs> Build(const MethodAttrs& attrs, Context context,
                                           platform::ComPtr<host::IMethodAttrs>& Obj) {
  return Build(attrs, MethodTexts{Bstr(attrs.label), Bstr(attrs.help)}, context, Obj);
}

}  // namespace engines::methods
