// SaveInterop.cs: our own small C# program that runs the platform's standard binary serialiser
// (BinaryFormatter) on the game's save records, for the codec's interop tests and benchmark.
//
// The assembly is compiled under the name of the library the tests use (GlyphRunner, Version=0.0.0.0,
// Culture=neutral, PublicKeyToken=null), so record 2 of every file names it and Mono resolves it.
//
//   mono GlyphRunner.exe interop DIR   for every DIR/NAME.case: build the graph, write DIR/NAME.mono.bin;
//                                      if DIR/NAME.ours.bin exists, read it and write DIR/NAME.ours.dump
//   mono GlyphRunner.exe bench N [E]   save + load of an E-entry save (20 when not given) N times;
//                                      prints "ns_per_iter X"
//
// Case and dump format, one item a line (floats as the hex of their 32-bit pattern, names as the hex of
// their UTF-8 bytes so any text passes unharmed):
//   currency HEX / vibrationsOff 0|1 / audio_volume HEX
//   list null | list items
//   trim 0|1|2          (case files only: after the adds, 1 sets Capacity = Count, 2 calls TrimExcess)
//   entry NAME COMBO SCORE RANK FLAG   NAME: "-" null, "=K" the same string object as entry K's name,
//                                      "x" + hex bytes otherwise
//   capacity N / version N   (dump only: the list's capacity and modification counter)
//   error TEXT               (dump only: the file did not deserialise)
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

public enum RANK { NONE = -1, BAD = 0, GOOD = 1, PERFECT = 2 }

[Serializable]
public class LevelScores {
  public string levelName;
  public int best_Combo;
  public int best_score;
  public RANK higest_Rank;
  public bool pattern_obstacle_unlocked;
}

[Serializable]
public class SaveData {
  public float currency;
  public bool vibrationsOff;
  public float audio_volume = 1;
  public List<LevelScores> LevelScores = new List<LevelScores>();
}

public static class SaveInterop {
  static string Hex(byte[] b) {
    var sb = new StringBuilder();
    foreach (var x in b) sb.Append(x.ToString("x2"));
    return sb.ToString();
  }
  static byte[] Unhex(string s) {
    var b = new byte[s.Length / 2];
    for (int i = 0; i < b.Length; i++) b[i] = Convert.ToByte(s.Substring(2 * i, 2), 16);
    return b;
  }
  static float FloatOf(string hex) {
    return BitConverter.ToSingle(BitConverter.GetBytes(Convert.ToUInt32(hex, 16)), 0);
  }
  static string HexOf(float f) {
    return BitConverter.ToUInt32(BitConverter.GetBytes(f), 0).ToString("x8");
  }

  static SaveData FromCase(string path) {
    var d = new SaveData();
    string trim = "0";
    foreach (var raw in File.ReadAllLines(path)) {
      var p = raw.Split(' ');
      switch (p[0]) {
        case "currency": d.currency = FloatOf(p[1]); break;
        case "vibrationsOff": d.vibrationsOff = p[1] == "1"; break;
        case "audio_volume": d.audio_volume = FloatOf(p[1]); break;
        case "list": d.LevelScores = p[1] == "null" ? null : new List<LevelScores>(); break;
        case "trim": trim = p[1]; break;
        case "entry": {
          var e = new LevelScores();
          if (p[1] == "-") e.levelName = null;
          else if (p[1][0] == '=') e.levelName = d.LevelScores[int.Parse(p[1].Substring(1))].levelName;
          else e.levelName = Encoding.UTF8.GetString(Unhex(p[1].Substring(1)));
          e.best_Combo = int.Parse(p[2]);
          e.best_score = int.Parse(p[3]);
          e.higest_Rank = (RANK)int.Parse(p[4]);
          e.pattern_obstacle_unlocked = p[5] == "1";
          d.LevelScores.Add(e);
          break;
        }
      }
    }
    if (trim == "1" && d.LevelScores != null) d.LevelScores.Capacity = d.LevelScores.Count;
    if (trim == "2" && d.LevelScores != null) d.LevelScores.TrimExcess();
    return d;
  }

  static string Dump(SaveData d) {
    var sb = new StringBuilder();
    sb.Append("currency ").Append(HexOf(d.currency)).Append('\n');
    sb.Append("vibrationsOff ").Append(d.vibrationsOff ? 1 : 0).Append('\n');
    sb.Append("audio_volume ").Append(HexOf(d.audio_volume)).Append('\n');
    if (d.LevelScores == null) {
      sb.Append("list null\n");
      return sb.ToString();
    }
    sb.Append("list items\n");
    var version = typeof(List<LevelScores>).GetField("_version", BindingFlags.NonPublic | BindingFlags.Instance);
    sb.Append("capacity ").Append(d.LevelScores.Capacity).Append('\n');
    if (version != null) sb.Append("version ").Append(version.GetValue(d.LevelScores)).Append('\n');
    for (int i = 0; i < d.LevelScores.Count; i++) {
      var e = d.LevelScores[i];
      string name;
      if (e.levelName == null) name = "-";
      else {
        name = "x" + Hex(Encoding.UTF8.GetBytes(e.levelName));
        for (int k = 0; k < i; k++)
          if (object.ReferenceEquals(d.LevelScores[k].levelName, e.levelName)) { name = "=" + k; break; }
      }
      sb.Append("entry ").Append(name).Append(' ').Append(e.best_Combo).Append(' ').Append(e.best_score)
        .Append(' ').Append((int)e.higest_Rank).Append(' ').Append(e.pattern_obstacle_unlocked ? 1 : 0).Append('\n');
    }
    return sb.ToString();
  }

  static int Interop(string dir) {
    var formatter = new BinaryFormatter();
    foreach (var caseFile in Directory.GetFiles(dir, "*.case")) {
      string stem = caseFile.Substring(0, caseFile.Length - ".case".Length);
      var data = FromCase(caseFile);
      using (var f = File.Create(stem + ".mono.bin")) formatter.Serialize(f, data);
      string ours = stem + ".ours.bin";
      if (!File.Exists(ours)) continue;
      string dump;
      try {
        using (var f = File.OpenRead(ours)) {
          object root = formatter.Deserialize(f);
          var save = root as SaveData;
          dump = save != null ? Dump(save) : "error root is " + root.GetType().FullName + "\n";
          if (f.Position != f.Length) dump += "error trailing bytes\n";
        }
      } catch (Exception ex) {
        dump = "error " + ex.GetType().Name + ": " + ex.Message.Replace('\n', ' ') + "\n";
      }
      File.WriteAllText(stem + ".ours.dump", dump);
    }
    return 0;
  }

  // The save the benchmark's own codec run builds too (bench/save_codec_bench.cpp).
  static int Bench(int n, int entries) {
    var d = new SaveData { currency = 12345, audio_volume = 0.75f };
    for (int i = 0; i < entries; i++)
      d.LevelScores.Add(new LevelScores { levelName = "Level_" + i, best_Combo = i * 3, best_score = i * 100,
                                          higest_Rank = (RANK)(i % 4 - 1), pattern_obstacle_unlocked = i % 2 == 0 });
    var formatter = new BinaryFormatter();
    var stream = new MemoryStream();
    long sink = 0;
    for (int i = 0; i < Math.Max(1, n / 10); i++) {  // warm-up: JIT and caches
      stream.SetLength(0);
      formatter.Serialize(stream, d);
      stream.Position = 0;
      sink += ((SaveData)formatter.Deserialize(stream)).LevelScores.Count;
    }
    var watch = Stopwatch.StartNew();
    for (int i = 0; i < n; i++) {
      stream.SetLength(0);
      formatter.Serialize(stream, d);
      stream.Position = 0;
      sink += ((SaveData)formatter.Deserialize(stream)).LevelScores.Count;
    }
    watch.Stop();
    double ns = watch.Elapsed.TotalMilliseconds * 1e6 / n;
    Console.WriteLine("ns_per_iter " + ns.ToString("R", System.Globalization.CultureInfo.InvariantCulture));
    Console.WriteLine("bytes " + stream.Length + " sink " + sink);
    return 0;
  }

  public static int Main(string[] args) {
    if (args.Length == 2 && args[0] == "interop") return Interop(args[1]);
    if (args.Length == 2 && args[0] == "bench") return Bench(int.Parse(args[1]), 20);
    if (args.Length == 3 && args[0] == "bench") return Bench(int.Parse(args[1]), int.Parse(args[2]));
    Console.Error.WriteLine("usage: GlyphRunner.exe interop DIR | bench N [ENTRIES]");
    return 2;
  }
}
