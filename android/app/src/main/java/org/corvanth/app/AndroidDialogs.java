package org.corvanth.app;

import android.app.Activity;
import android.app.AlertDialog;
import android.app.DatePickerDialog;
import android.app.TimePickerDialog;

/** The engine's dialogs as the platform's alert, date and time dialogs, shown on the UI thread. */
public final class AndroidDialogs implements DialogsProvider {
  private final Activity activity;

  public AndroidDialogs(Activity activity) { this.activity = activity; }

  @Override public void showMessage(int id, String title, String message, String[] buttons) {
    activity.runOnUiThread(() -> {
      AlertDialog.Builder builder = new AlertDialog.Builder(activity).setTitle(title).setMessage(message)
          .setCancelable(false);
      // The platform's three places: positive, negative, neutral.
      if (!buttons[0].isEmpty()) builder.setPositiveButton(buttons[0], (d, w) -> NativeDialogs.answerButton(id, 0));
      if (!buttons[1].isEmpty()) builder.setNegativeButton(buttons[1], (d, w) -> NativeDialogs.answerButton(id, 1));
      if (!buttons[2].isEmpty()) builder.setNeutralButton(buttons[2], (d, w) -> NativeDialogs.answerButton(id, 2));
      builder.show();
    });
  }

  @Override public void pickDate(int id, int year, int month, int day) {
    activity.runOnUiThread(() -> {
      // The platform counts months from 0.
      DatePickerDialog picker = new DatePickerDialog(activity,
          (view, y, m, d) -> NativeDialogs.answerDate(id, y, m + 1, d), year, month - 1, day);
      picker.setOnCancelListener(d -> NativeDialogs.cancel(id));
      picker.show();
    });
  }

  @Override public void pickTime(int id, int hour, int minute) {
    activity.runOnUiThread(() -> {
      TimePickerDialog picker = new TimePickerDialog(activity,
          (view, h, m) -> NativeDialogs.answerTime(id, h, m), hour, minute, true);
      picker.setOnCancelListener(d -> NativeDialogs.cancel(id));
      picker.show();
    });
  }
}
