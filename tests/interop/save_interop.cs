// The .NET side of the save-file interop tests.
//   write DIR   writes every sample record with the binary formatter (net_<case>.bin)
//   check DIR   reads every our_<case>.bin with the binary formatter and compares it to its sample
//   bench N     times N serialisations and deserialisations of the filled level record
using System;
using System.Collections;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

public class Global {
  [Serializable]
  public class SaveData {
    public bool[] hit_arr = new bool[315];
    public bool[] obj_eff_arr1 = new bool[315];
    public bool[] obj_arr = new bool[315];
    public bool[] seen_arr = new bool[315];
    public bool[] code_arr = new bool[315];
    public bool[] door_arr = new bool[315];
    public bool[] puzzle_arr = new bool[315];
    public bool[] book_arr = new bool[49];
    public ArrayList inv_arr = Zeros(5);
    public ArrayList story_viewed_arr = Zeros(5);
    public string your_check_hints = "";
    public bool resume;
    public int Coin;
    public int progress_count;
    public int current_bg = 1;
    public float gameTime;
    public bool area_activated;
    public bool book_activated;
  }

  static ArrayList Zeros(int n) {
    var l = new ArrayList();
    for (int i = 0; i < n; i++) l.Add(0);
    return l;
  }
}

public class GameManager {
  [Serializable]
  public class SaveData {
    public ArrayList recent_games_arr = new ArrayList();
    public ArrayList complete_games_arr = new ArrayList();
    public bool resume;
    public bool unlock_all_levels;
    public int Coins = 20;
    public int unlocked_game_cnt = 1;
    public int sound_val = 1;
    public int vfx_sound = 1;
    public string current_language = "en";
    public string global_server_json_str = "";
  }
}

// Finds our classes whatever library name the stream gives them.
class AnyLibraryBinder : SerializationBinder {
  public override Type BindToType(string assemblyName, string typeName) {
    if (typeName == "Global+SaveData") return typeof(Global.SaveData);
    if (typeName == "GameManager+SaveData") return typeof(GameManager.SaveData);
    return Type.GetType(typeName + ", " + assemblyName);
  }
}

static class Samples {
  static ArrayList List(params object[] items) {
    var l = new ArrayList();
    foreach (var i in items) l.Add(i);
    return l;
  }

  static void Set(bool[] a, params int[] at) {
    foreach (int i in at) a[i] = true;
  }

  // Every case by name. `read` gives the record as the other side reads it
  // back (a null string member reads as "").
  public static Dictionary<string, object> All(bool read) {
    var cases = new Dictionary<string, object>();
    cases["level_default"] = new Global.SaveData();

    var f = new Global.SaveData();
    Set(f.hit_arr, 0, 1, 100, 314);
    Set(f.obj_eff_arr1, 2);
    Set(f.obj_arr, 3, 4);
    Set(f.seen_arr, 5);
    Set(f.code_arr, 6, 310);
    Set(f.door_arr, 7);
    Set(f.puzzle_arr, 8, 9, 10);
    Set(f.book_arr, 0, 48);
    f.inv_arr = List(3, 0, 12, 0, 7);
    string dialog = "Dialog_\u03a9_\u00e9\u65e5";
    f.story_viewed_arr = List(0, 4, dialog, dialog, "", "Cut_scene1", -2147483648);
    f.your_check_hints = "1,5,9,\u00fc";
    f.resume = true;
    f.Coin = 250;
    f.progress_count = 17;
    f.current_bg = 3;
    f.gameTime = 1234.5f;
    f.area_activated = true;
    cases["level_filled"] = f;

    var o = new Global.SaveData();
    o.hit_arr = new bool[0];
    o.book_arr = new bool[50];
    Set(o.book_arr, 49);
    o.inv_arr = new ArrayList();
    var many = new ArrayList();
    for (int i = 0; i < 300; i++) many.Add(null);
    many.Add(1);
    many.Add(null);
    many.Add(2);
    o.story_viewed_arr = many;
    o.your_check_hints = read ? "" : null;
    o.Coin = -1;
    o.current_bg = int.MaxValue;
    o.gameTime = 0.1f;
    cases["level_odd"] = o;

    cases["app_default"] = new GameManager.SaveData();

    var a = new GameManager.SaveData();
    a.recent_games_arr = List(1, "2", null);
    a.complete_games_arr = List("Level1");
    a.resume = true;
    a.unlock_all_levels = true;
    a.Coins = 999;
    a.unlocked_game_cnt = 4;
    a.sound_val = 3;
    a.vfx_sound = 0;
    a.current_language = "ja";
    var text = new StringBuilder("{\n    \"PlayerId\": \"\",\n    \"Games\": [");
    for (int i = 0; i < 400; i++) text.Append("\n        {\"Id\": \"Level" + i + "\", \"Status\": \"locked \u2713\"},");
    text.Append("\n    ]\n}");
    a.global_server_json_str = text.ToString();
    cases["app_filled"] = a;

    var n = new GameManager.SaveData();
    n.current_language = read ? "" : null;
    cases["app_nulls"] = n;
    return cases;
  }
}

static class Program {
  static string Show(object v) {
    if (v == null) return "null";
    if (v is string) return "\"" + v + "\"";
    var e = v as IEnumerable;
    if (e != null) {
      var parts = new List<string>();
      foreach (var x in e) parts.Add(Show(x) + (x == null ? "" : ":" + x.GetType().Name));
      return "[" + string.Join(",", parts) + "]";
    }
    return v.ToString();
  }

  static bool Same(object want, object got) {
    if (want == null || got == null) return want == got;
    if (want.GetType() != got.GetType()) return false;
    var we = want as IList;
    if (we != null) {
      var ge = (IList)got;
      if (we.Count != ge.Count) return false;
      for (int i = 0; i < we.Count; i++)
        if (!Same(we[i], ge[i])) return false;
      return true;
    }
    return want.Equals(got);
  }

  static int Compare(string name, object want, object got) {
    if (got == null || got.GetType() != want.GetType()) {
      Console.Error.WriteLine(name + ": holds " + (got == null ? "null" : got.GetType().FullName));
      return 1;
    }
    int bad = 0;
    foreach (var field in want.GetType().GetFields(BindingFlags.Public | BindingFlags.Instance)) {
      object w = field.GetValue(want), g = field.GetValue(got);
      if (!Same(w, g)) {
        Console.Error.WriteLine(name + ": " + field.Name + " is " + Show(g) + ", expected " + Show(w));
        bad++;
      }
    }
    return bad;
  }

  static object Read(string path) {
    var bf = new BinaryFormatter();
    bf.Binder = new AnyLibraryBinder();
    using (var s = File.OpenRead(path)) return bf.Deserialize(s);
  }

  static int Check(string dir) {
    int bad = 0, seen = 0;
    foreach (var c in Samples.All(true)) {
      foreach (var path in Directory.GetFiles(dir, "our_" + c.Key + "*.bin")) {
        seen++;
        try {
          object got = Read(path);
          bad += Compare(Path.GetFileName(path), c.Value, got);
          var level = got as Global.SaveData;
          if (level != null && c.Key == "level_filled" &&
              !object.ReferenceEquals(level.story_viewed_arr[2], level.story_viewed_arr[3])) {
            Console.Error.WriteLine(path + ": the repeated story item is not one object");
            bad++;
          }
        } catch (Exception e) {
          Console.Error.WriteLine(Path.GetFileName(path) + ": " + e.GetType().Name + ": " + e.Message);
          bad++;
        }
      }
    }
    if (seen == 0) {
      Console.Error.WriteLine("no our_*.bin files in " + dir);
      return 1;
    }
    Console.WriteLine("checked " + seen + " files, " + bad + " differences");
    return bad == 0 ? 0 : 1;
  }

  static int Write(string dir) {
    foreach (var c in Samples.All(false))
      using (var s = File.Create(Path.Combine(dir, "net_" + c.Key + ".bin"))) new BinaryFormatter().Serialize(s, c.Value);
    return 0;
  }

  static int Bench(int n) {
    object record = Samples.All(false)["level_filled"];
    var bf = new BinaryFormatter();
    var ms = new MemoryStream();
    for (int i = 0; i < 200; i++) { ms.SetLength(0); bf.Serialize(ms, record); }
    var sw = Stopwatch.StartNew();
    for (int i = 0; i < n; i++) { ms.SetLength(0); bf.Serialize(ms, record); }
    double enc = sw.Elapsed.TotalMilliseconds * 1000.0 / n;
    byte[] bytes = ms.ToArray();
    sw.Restart();
    for (int i = 0; i < n; i++) bf.Deserialize(new MemoryStream(bytes));
    double dec = sw.Elapsed.TotalMilliseconds * 1000.0 / n;
    Console.WriteLine(string.Format("encode {0:F1} us, decode {1:F1} us, {2} bytes", enc, dec, bytes.Length));
    return 0;
  }

  static int Main(string[] args) {
    if (args.Length == 2 && args[0] == "write") return Write(args[1]);
    if (args.Length == 2 && args[0] == "check") return Check(args[1]);
    if (args.Length == 2 && args[0] == "bench") return Bench(int.Parse(args[1]));
    Console.Error.WriteLine("usage: save_interop write|check DIR | bench N");
    return 2;
  }
}
