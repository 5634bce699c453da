// The save record read and written by the platform's own serialiser (BinaryFormatter).
//   mono Corvanth.exe read FILE       prints the record, one member a line
//   mono Corvanth.exe rewrite IN OUT  reads IN and writes the same record to OUT
// Compiled as Corvanth.exe, version 0.0.26.0: the library name the save stream carries.
using System;
using System.Collections;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

[assembly: AssemblyVersion("0.0.26.0")]

[Serializable]
public class Global {
  [Serializable]
  public class SaveData {
    public bool[] hit_arr;
    public bool[] obj_eff_arr1;
    public bool[] obj_arr;
    public bool[] seen_arr;
    public bool[] code_arr;
    public bool[] door_arr;
    public ArrayList inv_arr;
    public bool resume;
  }
}

public static class Interop {
  static string Flags(bool[] a) {
    var s = new StringBuilder();
    foreach (bool b in a) s.Append(b ? '1' : '0');
    return s.ToString();
  }

  static string Describe(Global.SaveData d) {
    var items = new StringBuilder();
    foreach (object o in d.inv_arr) items.Append((int)o).Append(',');
    var version = typeof(ArrayList).GetField("_version", BindingFlags.NonPublic | BindingFlags.Instance);
    return "hit_arr=" + Flags(d.hit_arr) + "\nobj_eff_arr1=" + Flags(d.obj_eff_arr1) + "\nobj_arr=" + Flags(d.obj_arr) +
           "\nseen_arr=" + Flags(d.seen_arr) + "\ncode_arr=" + Flags(d.code_arr) + "\ndoor_arr=" + Flags(d.door_arr) +
           "\ninv_arr=" + items + "\ncapacity=" + d.inv_arr.Capacity + "\nversion=" + version.GetValue(d.inv_arr) +
           "\nresume=" + (d.resume ? "true" : "false") + "\n";
  }

  public static int Main(string[] args) {
    var formatter = new BinaryFormatter();
    Global.SaveData d;
    using (var input = File.OpenRead(args[1])) d = (Global.SaveData)formatter.Deserialize(input);
    if (args[0] == "read") {
      Console.Write(Describe(d));
      return 0;
    }
    using (var output = File.Create(args[2])) formatter.Serialize(output, d);
    return 0;
  }
}
